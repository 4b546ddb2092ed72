// The client's 16-bit arithmetic, as its placement and page sums have always been done.
#pragma once

#include <cstdint>

// The product, wrapped to 16 bits.
inline short Product16(int a, int b) {
    return static_cast<short>(static_cast<std::uint16_t>(a * b));
}

// The quotient, truncated toward zero; a zero divisor gives 0.
inline short Quotient16(short a, short b) {
    return b == 0 ? 0 : static_cast<short>(a / b);
}
