// The conversion of one received block into the text shown in the pane.
#pragma once

#include <cstddef>

// A block of n bytes converts to at most 8 × n characters and a terminating NUL.
constexpr std::size_t ConvertedCapacity(std::size_t blockSize) {
    return 8 * blockSize + 1;
}

// Each byte loses its high bit; a tab becomes eight spaces; a line feed not preceded by a
// carriage return in the same block becomes CR LF; everything else (NUL included) is copied.
// `out` must hold ConvertedCapacity(n) characters; returns the converted length (without the
// terminator, which is always written).
std::size_t ConvertReplyBlock(const char* block, std::size_t n, char* out);
