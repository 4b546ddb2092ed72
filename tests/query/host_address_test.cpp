// Queries over IPv6 (servers bound to ::1 alone, reached by literal, bracketed literal, forwarding
// and a name whose IPv4 address refuses) and to internationalized host names.
#include <gtest/gtest.h>

#include "tests/support/kestrova_runner.h"
#include "tests/support/scripted_server.h"

namespace kestrovatest {
namespace {

using testsupport::ConnectionScript;
using testsupport::ScriptedServer;

TEST(Ipv6, LiteralsBracketsAndForwardingReachAServerOnIpv6Only) {
    struct Case {
        std::vector<std::string> arguments;
        std::string closedTitle;
        std::string request;
    } cases[] = {
        {{"-f:alice@::1"}, "Kestrova (Finger - ::1)", "alice\r\n"},
        {{"-f:alice@[::1]"}, "Kestrova (Finger - [::1])", "alice\r\n"},
        {{"-f:alice@[::1]@[::1]"}, "Kestrova (Finger - [::1])", "alice@[::1]\r\n"},
        {{"-w:example.com@[::1]"}, "Kestrova (WhoIs - example.com)", "example.com\r\n"},
        {{"-n:5", "-f:alice@[::1]"}, "Kestrova (Finger - [::1])", "\r\n"},
    };
    for (const Case& c : cases) {
        ScriptedServer server(ConnectionScript().ReadLine().Send("over six\r\n"), "::1");
        Kestrova kestrova;
        kestrova.UseServices(server.port(), server.port());
        RunResult run = kestrova.Run(c.arguments, "wait-title " + c.closedTitle + "\ndump done\nquit\n");
        ASSERT_EQ(run.exitCode, 0) << c.closedTitle << run.errors;
        ASSERT_EQ(server.requests().size(), 1u) << c.closedTitle;
        EXPECT_EQ(server.requests()[0], c.request);
        JsonValue dump = kestrova.Dump("done");
        EXPECT_EQ(ControlOf(dump, 152)["text"].text, "over six\r\n");
    }
}

TEST(Ipv6, ANameWhoseIpv4AddressRefusesIsTriedOverIpv6) {
    // glibc answers an IPv4 look-up of an entry "::1 name" with 127.0.0.1, where nothing listens
    // on the server's port: the refused connection falls back to the name's IPv6 address.
    ScriptedServer server(ConnectionScript().ReadLine().Send("found over six\r\n"), "::1");
    Kestrova kestrova(server);
    kestrova.UseHostsFile("127.0.0.1 localhost\n::1 sixonly.test\n");
    RunResult run = kestrova.Run({"-f:carol@sixonly.test"},
                                 "wait-title Kestrova (Finger - sixonly.test)\ndump done\nquit\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0], "carol\r\n");
    EXPECT_EQ(ControlOf(kestrova.Dump("done"), 152)["text"].text, "found over six\r\n");
}

TEST(Idn, AHostNameWithNonAsciiCharactersIsResolvedInItsAsciiForm) {
    ScriptedServer server(ConnectionScript().ReadLine().Send("idn\r\n"));
    Kestrova kestrova(server);
    kestrova.UseHostsFile("127.0.0.1 localhost xn--bcher-kva.test\n");
    const std::string host =
        "b\xC3\xBC"
        "cher.test";
    RunResult run = kestrova.Run({"-f:dora@" + host}, "wait-title Kestrova (Finger - " + host + ")\nquit\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0], "dora\r\n");
}

}  // namespace
}  // namespace kestrovatest
