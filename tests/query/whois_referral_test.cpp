// WhoIs referrals followed across servers on 127.0.0.1, .2, .3 and .4, all on one port.
#include <gtest/gtest.h>

#include <memory>

#include "query/whois_referrals.h"
#include "tests/support/kestrova_runner.h"
#include "tests/support/scripted_server.h"

namespace kestrovatest {
namespace {

using testsupport::ConnectionScript;
using testsupport::ScriptedServer;

TEST(WhoisReferral, ReferralLinesNameTheNextServer) {
    struct Case {
        std::string reply;
        // Servers queried so far. A referral to one of them must not be returned, which keeps a
        // chain from going round in circles.
        std::vector<std::string> asked;
        // The host expected next; an empty string means the reply refers to no new server.
        std::string server;
    } cases[] = {
        {"% IANA\r\nrefer:        whois.verisign-grs.com\r\n", {"whois.iana.org"}, "whois.verisign-grs.com"},
        {"   Registrar WHOIS Server: whois.markmonitor.com\r\n", {"a"}, "whois.markmonitor.com"},
        {"WHOIS: whois://whois.example.net/\n", {"a"}, "whois.example.net"},
        // A server already asked is passed over for the next referral line.
        {"refer: WHOIS.IANA.ORG\r\nwhois: whois.nic.example\r\n", {"whois.iana.org"}, "whois.nic.example"},
        {"refer: whois.iana.org\r\n", {"whois.iana.org"}, ""},
        // Not referrals: other labels, a label inside a line, an empty value, a path.
        {"referral: x.example\r\nnotes refer: y.example\r\nwhois:\r\nwhois: http://a/b\r\n", {"a"}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ReferredServer(c.reply, c.asked), c.server) << c.reply;
}

// Four servers on one port, each referring to the next address; .3 refers back to .1 when
// `loop` is set.
struct Chain {
    // The first server must be built before the others, since they take over its port on their own
    // loopback addresses. The referral lines carry no port, so the whole chain has to share one.
    explicit Chain(bool loop) {
        first = std::make_unique<ScriptedServer>(ConnectionScript().ReadLine().Send("refer: 127.0.0.2\n"));
        port = first->port();
        second = std::make_unique<ScriptedServer>(
            ConnectionScript().ReadLine().Send("whois: whois://127.0.0.3/\r\n"), "127.0.0.2", port);
        third = std::make_unique<ScriptedServer>(
            ConnectionScript().ReadLine().Send(loop ? "Registrar WHOIS Server: 127.0.0.1\r\nDomain: X\r\n"
                                                    : "Registrar WHOIS Server: 127.0.0.4\r\nDomain: X\r\n"),
            "127.0.0.3", port);
        fourth = std::make_unique<ScriptedServer>(ConnectionScript().ReadLine().Send("refer: 127.0.0.5\r\n"),
                                                  "127.0.0.4", port);
    }
    // Counts in address order, .1 to .4, to be compared with the expected list of a case as a
    // whole.
    std::vector<std::size_t> Connections() const {
        return {first->connections(), second->connections(), third->connections(), fourth->connections()};
    }
    // Held by pointer because the later servers can only be built in the constructor's body, once
    // the port is known.
    std::unique_ptr<ScriptedServer> first, second, third, fourth;
    std::uint16_t port = 0;
};

TEST(WhoisReferral, AChainIsFollowedUpToThreeServersNeverTwiceAndSavedOnceWhole) {
    // The transcript both following cases share: each further reply comes after a blank line and a
    // heading with its server's address. The first server ends its line with a bare LF, which
    // appears here as CR LF.
    const std::string head =
        "refer: 127.0.0.2\r\n\r\n--- 127.0.0.2 ---\r\nwhois: whois://127.0.0.3/\r\n"
        "\r\n--- 127.0.0.3 ---\r\nRegistrar WHOIS Server: ";
    struct Case {
        std::string ini;
        bool loop;
        std::string pane;
        std::vector<std::size_t> connections;
    } cases[] = {
        // Off by default: one server, one reply.
        {"", false, "refer: 127.0.0.2\r\n", {1, 0, 0, 0}},
        {"[kestrova]\r\nfollowreferrals=1\r\n", true, head + "127.0.0.1\r\nDomain: X\r\n", {1, 1, 1, 0}},
        // The fourth server's referral is past the cap of three follow-ups.
        {"[kestrova]\r\nfollowreferrals=1\r\n",
         false,
         head + "127.0.0.4\r\nDomain: X\r\n\r\n--- 127.0.0.4 ---\r\nrefer: 127.0.0.5\r\n",
         {1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        Chain chain(c.loop);
        Kestrova kestrova;
        kestrova.UseServices(1, chain.port);
        kestrova.WriteSettings(c.ini);
        // The closing title comes only after the last server of the chain, so the dump and the
        // saved file hold the complete transcript.
        RunResult run = kestrova.Run({"-w:example.com@127.0.0.1", "-s:reply.txt"},
                                     "wait-title Kestrova (WhoIs - example.com)\ndump done\nquit\n");
        ASSERT_EQ(run.exitCode, 0) << c.ini << run.errors;
        EXPECT_EQ(ControlOf(kestrova.Dump("done"), 152)["text"].text, c.pane) << c.ini;
        EXPECT_EQ(testsupport::ReadFileBytes(kestrova.dir().File("reply.txt")), c.pane);
        EXPECT_EQ(chain.Connections(), c.connections) << c.ini;
        // Each server is asked the user's original query, not the referral text. Where referrals
        // are off the second server has no requests and the loop does nothing.
        for (const std::string& request : chain.second->requests()) EXPECT_EQ(request, "example.com\r\n");
    }
}

// The second server sends its referral and then keeps the connection open, so the cancel arrives
// with the next hop already known but not yet started. Ending only the current connection would
// let the chain go on to the third server.
TEST(WhoisReferral, CancelEndsTheWholeChain) {
    ScriptedServer first(ConnectionScript().ReadLine().Send("refer: 127.0.0.2\r\n"));
    ScriptedServer second(ConnectionScript().ReadLine().Send("whois: 127.0.0.3\r\n").HoldWithoutReading(),
                          "127.0.0.2", first.port());
    ScriptedServer third(ConnectionScript().ReadLine().Send("never\r\n"), "127.0.0.3", first.port());
    Kestrova kestrova(first, Service::Whois);
    kestrova.WriteSettings("[kestrova]\r\nfollowreferrals=1\r\n");
    // The title counts the bytes of the whole chain: 18 from each of the two replies make 36, and
    // the heading between them is not counted.
    RunResult run =
        kestrova.Run({"-w:example.com@127.0.0.1"},
                     "wait-title 127.0.0.2 - Received 36 bytes.\nclick 1001\ndump cancelled\nquit\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    JsonValue dump = kestrova.Dump("cancelled");
    EXPECT_EQ(ControlOf(dump, 152)["text"].text,
              "refer: 127.0.0.2\r\n\r\n--- 127.0.0.2 ---\r\nwhois: 127.0.0.3\r\n");
    EXPECT_TRUE(ControlOf(dump, 1005)["enabled"].boolean);
    EXPECT_EQ(third.connections(), 0u);
}

}  // namespace
}  // namespace kestrovatest
