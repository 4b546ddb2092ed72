/*
 * Checks the parser of services text and the built-in protocol list. The lookups take the text as
 * an argument, so no file is needed.
 */
#include "platform/net/service_database.h"

#include <gtest/gtest.h>

using platform::net::FindProtocol;
using platform::net::FindService;

namespace {

// The text holds the awkward cases: an alias, a trailing comment, a port that is no number, a
// commented-out line and a CR LF ending.
const char* const kServices =
    "# Network services\n"
    "tcpmux\t\t1/tcp\n"
    "whois\t\t43/tcp\t\tnicname   # comment\n"
    "broken\t\tnotaport/tcp\n"
    "#finger\t\t7979/tcp\n"
    "domain\t\t53/udp\n"
    "finger\t\t79/tcp\r\n"
    "Finger\t\t7000/tcp\n";

TEST(ServiceDatabase, FindsByNameOrAliasAndProtocol) {
    struct Case {
        const char* name;
        const char* protocol;
        int port;  // -1: no entry
    } cases[] = {{"finger", "tcp", 79}, {"whois", "tcp", 43},  {"nicname", "tcp", 43},  {"finger", "", 79},
                 {"domain", "tcp", -1}, {"domain", "udp", 53}, {"Finger", "tcp", 7000}, {"FINGER", "tcp", -1},
                 {"broken", "tcp", -1}, {"comment", "tcp", -1}};
    for (const Case& c : cases) {
        // An empty protocol accepts any entry. Names are compared with case: "finger" gives 79,
        // "Finger" 7000 and "FINGER" nothing.
        auto entry = FindService(kServices, c.name, c.protocol);
        if (c.port < 0) {
            EXPECT_FALSE(entry) << c.name;
        } else {
            ASSERT_TRUE(entry) << c.name;
            EXPECT_EQ(static_cast<int>(entry->port), c.port) << c.name;
        }
    }
}

TEST(ServiceDatabase, KnowsTheInternetProtocols) {
    EXPECT_EQ(FindProtocol("tcp")->number, 6);
    EXPECT_EQ(FindProtocol("UDP")->number, 17);
    // All small or all capital letters are found, a mixture is not.
    EXPECT_FALSE(FindProtocol("Tcp"));
}

}  // namespace
