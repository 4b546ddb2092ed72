// The conversion of one received block into the text shown in the pane.
#pragma once

#include <cstddef>

// How replies are shown: the 7-bit conversion, or UTF-8 kept whole (setting "charset").
enum class ReplyCharset { Ascii, Utf8 };

// The start of a UTF-8 sequence that a block ended in the middle of; the next block completes it.
struct ReplyCarry {
    unsigned char bytes[3] = {};
    std::size_t count = 0;
};

// A block of n bytes converts to at most 8 × n characters and a terminating NUL; in UTF-8 the
// bytes carried over from the block before can add up to 9 more.
constexpr std::size_t ConvertedCapacity(std::size_t blockSize) {
    return 8 * blockSize + 9 + 1;
}

// Each byte loses its high bit; a tab becomes eight spaces; a line feed not preceded by a
// carriage return in the same block becomes CR LF; everything else (NUL included) is copied.
// `out` must hold ConvertedCapacity(n) characters; returns the converted length (without the
// terminator, which is always written).
std::size_t ConvertReplyBlock(const char* block, std::size_t n, char* out);

// The conversion in either character set. In UTF-8, valid sequences stay whole (one cut by the
// block's end waits in `carry` for the next block), other bytes of 0x80 and above become their
// Latin-1 characters, and control characters other than tab, CR and LF are shown in caret form;
// tabs, CR and LF follow the 7-bit rules. No byte ever becomes NUL.
std::size_t ConvertReplyBlock(const char* block, std::size_t n, char* out, ReplyCharset charset,
                              ReplyCarry& carry);
// What the carry still holds when the reply ends, as Latin-1 characters.
std::size_t FlushReplyCarry(ReplyCarry& carry, char* out);
