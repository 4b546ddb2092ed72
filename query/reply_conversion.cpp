#include "query/reply_conversion.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr std::uint64_t kEveryByte = 0x0101010101010101ULL;
constexpr std::uint64_t kLowBits = 0x7F7F7F7F7F7F7F7FULL;

// Non-zero when one of the eight bytes equals `value` (no false alarms: bytes are below 0x80).
std::uint64_t HasByte(std::uint64_t bytes, unsigned char value) {
    std::uint64_t x = bytes ^ (kEveryByte * value);
    return ~(((x & kLowBits) + kLowBits) | x | kLowBits);
}

}  // namespace

std::size_t ConvertReplyBlock(const char* block, std::size_t n, char* out) {
    std::size_t length = 0;
    char previous = 0;
    auto convert = [&](std::size_t i) {
        char c = static_cast<char>(block[i] & 0x7F);
        if (c == '\t') {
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
        if (HasByte(bytes, '\t') || HasByte(bytes, '\n')) {
            for (std::size_t k = i; k < i + 8; ++k) convert(k);
            continue;
        }
        std::memcpy(out + length, &bytes, 8);
        length += 8;
        previous = out[length - 1];
    }
    for (; i < n; ++i) convert(i);
    out[length] = '\0';
    return length;
}
