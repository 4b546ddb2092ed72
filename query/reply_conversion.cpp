/*
 * Turns received blocks into text for the pane, either as 7-bit characters or as UTF-8. The 7-bit
 * path handles plain text eight bytes at a time and goes byte by byte where a tab or line feed
 * turns up. The UTF-8 path sends its output through Utf8Writer and keeps a sequence cut by the
 * block's end in the caller's ReplyCarry. Blocks must therefore be converted in order with the
 * same carry, and FlushReplyCarry called after the last one.
 */
#include "query/reply_conversion.h"

#include <cstdint>
#include <cstring>

#include "platform/strings.h"
#include "shell/visible_text.h"

namespace {

constexpr std::uint64_t kEveryByte = 0x0101010101010101ULL;
constexpr std::uint64_t kLowBits = 0x7F7F7F7F7F7F7F7FULL;

// Non-zero when one of the eight bytes equals `value` (no false alarms: bytes are below 0x80).
std::uint64_t HasByte(std::uint64_t bytes, unsigned char value) {
    // A byte equal to value becomes 00 here, so the search for value becomes a search for a zero
    // byte.
    std::uint64_t x = bytes ^ (kEveryByte * value);
    // Adding 7F sets a byte's high bit unless its low bits are all zero, and never carries into
    // the next byte, since 7F + 7F = FE. For a tab, 09 gives x = 00, then 7F, and the inversion
    // leaves 80; for "A", 41 gives x = 48, then C7, and ends as 00.
    return ~(((x & kLowBits) + kLowBits) | x | kLowBits);
}

}  // namespace

std::size_t ConvertReplyBlock(const char* block, std::size_t n, char* out) {
    std::size_t length = 0;
    char previous = 0;
    auto convert = [&](std::size_t i) {
        char c = static_cast<char>(block[i] & 0x7F);
        if (c == '\t') {
            // Always eight spaces, whatever the column; this is the largest growth of a single
            // byte and sets the factor 8 in ConvertedCapacity.
            for (int k = 0; k < 8; ++k) out[length++] = ' ';
        } else if (c == '\n' && (i == 0 || previous != '\r')) {
            out[length++] = '\r';
            out[length++] = '\n';
        } else {
            out[length++] = c;
        }
        previous = c;
    };
    std::size_t i = 0;
    // Most of a reply is plain text: eight bytes without a tab or line feed only lose their high
    // bits.
    for (; n - i >= 8; i += 8) {
        std::uint64_t bytes;
        std::memcpy(&bytes, block + i, 8);
        bytes &= kLowBits;
        // One tab or line feed sends all eight bytes through convert, which keeps length and
        // previous up to date.
        if (HasByte(bytes, '\t') || HasByte(bytes, '\n')) {
            for (std::size_t k = i; k < i + 8; ++k) convert(k);
            continue;
        }
        std::memcpy(out + length, &bytes, 8);
        length += 8;
        // Without this, a carriage return as the eighth byte would be forgotten, and a line feed
        // opening the next eight would get a second one.
        previous = out[length - 1];
    }
    for (; i < n; ++i) convert(i);
    // NUL bytes of the block are copied too, so the returned length, not the first NUL, marks the
    // end of the text.
    out[length] = '\0';
    return length;
}

namespace {

// Appends to a buffer the caller owns without checking its size; the buffer must hold the whole
// result and the NUL that Finish writes.
class Utf8Writer {
public:
    explicit Utf8Writer(char* out) : out_(out) {}

    void Character(char32_t code) {
        if (IsHiddenControl(code)) {
            length_ += VisibleControl(code, out_ + length_);
        } else if (code < 0x80) {
            out_[length_++] = static_cast<char>(code);
        } else {
            length_ += static_cast<std::size_t>(platform::EncodeCharacter(code, out_ + length_));
        }
    }
    void Bytes(const unsigned char* bytes, std::size_t n) {
        // A two-byte sequence of U+0080 to U+009F is a C1 control.
        if (n == 2 && bytes[0] == 0xC2 && bytes[1] <= 0x9F) {
            // The second byte is already the code: C2 85 decodes to U+0085. Going through
            // Character gives it the same check as a control that arrived as a single byte.
            Character(bytes[1]);
            return;
        }
        std::memcpy(out_ + length_, bytes, n);
        length_ += n;
    }
    std::size_t Finish() {
        out_[length_] = '\0';
        return length_;
    }

private:
    char* out_;
    std::size_t length_ = 0;
};

}  // namespace

std::size_t ConvertReplyBlock(const char* block, std::size_t n, char* out, ReplyCharset charset,
                              ReplyCarry& carry) {
    if (charset == ReplyCharset::Ascii) return ConvertReplyBlock(block, n, out);
    Utf8Writer writer(out);
    const auto* bytes = reinterpret_cast<const unsigned char*>(block);
    // The carried start of a sequence, completed by this block's first bytes.
    std::size_t i = 0;
    // Example: with E2 82 carried and a block that starts with AC, the three bytes are written as
    // one sequence and the main loop starts at i = 1.
    if (carry.count > 0) {
        unsigned char sequence[4];
        std::size_t carried = carry.count;
        std::memcpy(sequence, carry.bytes, carried);
        // Emptied before the outcome is known; only the branch for a still incomplete sequence
        // fills it again.
        carry.count = 0;
        std::size_t need = platform::Utf8SequenceLength(sequence[0]);
        std::size_t have = carried;
        while (have < need && i < n) {
            sequence[have] = bytes[i];
            // The new byte is stored before the test but counted only if it fits, so have never
            // includes a byte that breaks the sequence.
            if (!platform::Utf8ValidSoFar(sequence, have + 1)) break;
            ++have;
            ++i;
        }
        if (have == need) {
            writer.Bytes(sequence, have);
        } else if (i == n) {
            // Still incomplete: the block was shorter than the rest of the sequence.
            std::memcpy(carry.bytes, sequence, have);
            // An empty block ends here too and leaves the carry as it was.
            carry.count = have;
            return writer.Finish();
        } else {
            // Not a sequence after all: the carried bytes are Latin-1 characters, and this block
            // is read from its start.
            for (std::size_t k = 0; k < carried; ++k) writer.Character(sequence[k]);
            // Bytes taken from this block before the mismatch go back: with F0 carried and a block
            // 9F 41, only F0 is written here, and 9F is read again.
            i = 0;
        }
    }
    unsigned char previous = 0;
    for (; i < n; ++i) {
        unsigned char c = bytes[i];
        if (c == '\t') {
            for (int k = 0; k < 8; ++k) writer.Character(' ');
        } else if (c == '\n' && (i == 0 || previous != '\r')) {
            writer.Character('\r');
            writer.Character('\n');
        } else if (c < 0x80) {
            writer.Character(c);
        } else if (std::size_t need = platform::Utf8SequenceLength(c); need > 0) {
            std::size_t have = 1;
            while (have < need && i + have < n && platform::Utf8ValidSoFar(bytes + i, have + 1)) ++have;
            if (have == need) {
                writer.Bytes(bytes + i, need);
                // The loop's own increment steps over the last byte of the sequence.
                i += need - 1;
            } else if (i + have == n) {
                // At most need - 1 bytes wait here, so the three bytes of the carry are enough for
                // a four-byte sequence.
                std::memcpy(carry.bytes, bytes + i, have);
                carry.count = have;
                break;
            } else {
                // Only the first byte is given up; those after it are read afresh, so a line feed
                // that breaks a sequence still becomes CR LF.
                writer.Character(c);
            }
        } else {
            writer.Character(c);
        }
        previous = c;
    }
    return writer.Finish();
}

// Resets the carry as well, so leftover bytes of one reply cannot join the start of the next.
std::size_t FlushReplyCarry(ReplyCarry& carry, char* out) {
    Utf8Writer writer(out);
    for (std::size_t k = 0; k < carry.count; ++k) writer.Character(carry.bytes[k]);
    carry.count = 0;
    return writer.Finish();
}
