/*
 * Checks the byte-order calls and the conversion between IPv4 text and numbers against fixed
 * values. The swapped values expected here are those of a little-endian machine.
 */
#include <gtest/gtest.h>

#include "platform/winsock.h"

namespace {

TEST(ByteOrder, HostAndNetworkOrderSwapBytes) {
    // 79 is 0x004F, and its two bytes change places.
    EXPECT_EQ(htons(79), 0x4F00);
    EXPECT_EQ(ntohs(htons(43)), 43);
    EXPECT_EQ(htonl(0x7F000001u), 0x0100007Fu);
    EXPECT_EQ(ntohl(htonl(0x12345678u)), 0x12345678u);
}

TEST(InetAddr, ReadsTheBerkeleyForms) {
    struct Case {
        const char* text;
        std::uint32_t hostOrder;
    } cases[] = {
        {"127.0.0.1", 0x7F000001u},  {"10.1.2.3", 0x0A010203u},         {"0x7f.1", 0x7F000001u},
        {"127.1", 0x7F000001u},      {"10.0.258", 0x0A000102u},         {"012.0.0.1", 0x0A000001u},
        {"2130706433", 0x7F000001u}, {"1.2.3.4 trailing", 0x01020304u},
    };
    // The last part fills all bytes that remain: in "10.0.258", 258 is 0x0102 and gives 10.0.1.2.
    // A leading 0 means octal, so 012 is 10.
    for (const Case& c : cases) EXPECT_EQ(ntohl(inet_addr(c.text)), c.hostOrder) << c.text;
}

TEST(InetAddr, RefusesWhatIsNoAddress) {
    const char* cases[] = {"",       "localhost", "1.2.3.4.5", "256.0.0.1",  "1.2.3.256",         "1..2",
                           "1.2.3.", "08.1.1.1",  "0x",        "127.0.0.1x", "finger.example.org"};
    for (const char* text : cases) EXPECT_EQ(inet_addr(text), INADDR_NONE) << text;
    EXPECT_EQ(inet_addr(nullptr), INADDR_NONE);
}

TEST(InetNtoa, WritesDottedDecimal) {
    in_addr address{htonl(0xC0A8000Au)};
    EXPECT_STREQ(inet_ntoa(address), "192.168.0.10");
}

}  // namespace
