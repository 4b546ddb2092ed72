// Byte order and dotted-address conversions.
#include <bit>

#include "platform/strings.h"
#include "platform/winsock.h"

namespace {

// The swap is its own inverse, so one template serves both directions: on a little-endian host
// 0x1234 becomes 0x3412, and a second pass restores it. A T that is not two bytes wide takes the
// 32-bit swap.
template <class T>
T ToNetwork(T v) {
    if constexpr (std::endian::native == std::endian::big)
        return v;
    else if constexpr (sizeof(T) == 2)
        return static_cast<T>(__builtin_bswap16(v));
    else
        return static_cast<T>(__builtin_bswap32(v));
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// One part of a dotted address: decimal, octal after a leading 0, hexadecimal after 0x.
bool ParsePart(const char*& p, std::uint64_t* value) {
    unsigned base = 10;
    if (*p == '0') {
        base = 8;
        ++p;
        if (*p == 'x' || *p == 'X') {
            base = 16;
            ++p;
        }
    }
    bool digits = base == 8;  // a lone 0 is a number
    std::uint64_t v = 0;
    for (;; ++p) {
        unsigned d;
        char c = *p;
        if (c >= '0' && c <= '9')
            d = static_cast<unsigned>(c - '0');
        else if (base == 16 && c >= 'a' && c <= 'f')
            d = static_cast<unsigned>(c - 'a' + 10);
        else if (base == 16 && c >= 'A' && c <= 'F')
            d = static_cast<unsigned>(c - 'A' + 10);
        else
            break;
        // "08" fails here because 8 is no octal digit, while "010" gives 8 and "0x1F" gives 31.
        if (d >= base) return false;
        v = v * base + d;
        // Checked after each digit, so v enters the next step at 0xFFFFFFFF at most and cannot
        // overflow 64 bits, however many digits follow.
        if (v > 0xFFFFFFFFu) return false;
        digits = true;
    }
    *value = v;
    // False for an empty part or a bare "0x", so "1..2" and "1.2." are both rejected.
    return digits;
}

}  // namespace

u_short htons(u_short v) {
    return ToNetwork(v);
}
u_short ntohs(u_short v) {
    return ToNetwork(v);
}
std::uint32_t htonl(std::uint32_t v) {
    return ToNetwork(v);
}
std::uint32_t ntohl(std::uint32_t v) {
    return ToNetwork(v);
}

// "a.b.c.d", "a.b.c" (c 16 bits), "a.b" (b 24 bits) or "a" (32 bits), as Berkeley's parser
// reads them; trailing white space ends the address.
std::uint32_t inet_addr(const char* text) {
    if (!text) return INADDR_NONE;
    std::uint64_t parts[4];
    int count = 0;
    const char* p = text;
    for (;;) {
        if (count == 4 || !ParsePart(p, &parts[count])) return INADDR_NONE;
        ++count;
        if (*p != '.') break;
        ++p;
    }
    if (*p != '\0' && !IsSpace(*p)) return INADDR_NONE;
    static constexpr std::uint64_t kLastPartMax[] = {0xFFFFFFFFu, 0xFFFFFFu, 0xFFFFu, 0xFFu};
    std::uint64_t value = parts[count - 1];
    if (value > kLastPartMax[count - 1]) return INADDR_NONE;
    // The leading parts fill bytes from the top and the last part covers the rest: "10.1" starts
    // as 1 and gains 10 << 24, giving 0x0A000001, which is 10.0.0.1.
    for (int i = 0; i < count - 1; ++i) {
        if (parts[i] > 0xFF) return INADDR_NONE;
        value |= parts[i] << (24 - 8 * i);
    }
    return htonl(static_cast<std::uint32_t>(value));
}

char* inet_ntoa(in_addr address) {
    thread_local char text[16];
    std::uint32_t host = ntohl(address.s_addr);
    platform::FormatText(text, sizeof text, "%u.%u.%u.%u", (host >> 24) & 0xFFu, (host >> 16) & 0xFFu,
                         (host >> 8) & 0xFFu, host & 0xFFu);
    return text;
}
