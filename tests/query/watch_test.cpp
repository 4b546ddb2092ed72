// The logged-in watch over virtual minutes.
#include <gtest/gtest.h>

#include "tests/support/kestrova_runner.h"
#include "tests/support/scripted_server.h"

namespace kestrovatest {
namespace {

using testsupport::ConnectionScript;
using testsupport::ScriptedServer;

// Title the main window shows once a query's connection has ended. Scripts wait for it before
// moving the virtual clock, so the next tick does not fall while the query is still receiving.
constexpr char CLOSED[] = "wait-title Kestrova (Finger - 127.0.0.1)\n";

// The interval is three minutes: the first query runs at the start, two ticks only lower the count
// in the title to 2 and 1, and the third tick queries again. The name is sought as plain text
// within the reply, so "joanna" satisfies a watch for "ann".
TEST(Watch, CountsDownQueriesEveryIntervalAndAlertsOnceTheNameTurnsUp) {
    ScriptedServer server({ConnectionScript().ReadLine().Send("bob tty1\r\n"),
                           ConnectionScript().ReadLine().Send("joanna tty2\r\n")});
    Kestrova kestrova(server);
    // The four minutes advanced after the alert are one more than the interval, so a watch that
    // went on after its alert would open a third connection and fail the count below.
    RunResult run =
        kestrova.Run({"-n:3", "-f:ann@127.0.0.1"},
                     std::string(CLOSED) +
                         "advance 60\nwait-title Kestrova - Next notify 2 minutes\n"
                         "advance 60\nwait-title Kestrova - Next notify 1 minutes\n"
                         "advance 60\nwait-window Kestrova Notify\ndump alert\nkey Enter\n"
                         "wait-closed Kestrova Notify\nadvance 60\nadvance 60\nadvance 60\nadvance 60\n"
                         "dump alerted\nclick 1001\ndump cancelled\nquit\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ASSERT_EQ(run.MessageBoxes().size(), 1u) << run.errors;
    EXPECT_EQ(run.MessageBoxes()[0], "Kestrova Notify: ann is logged on at 127.0.0.1");
    EXPECT_EQ(server.connections(), 2u);
    // The repeated query sends an empty line instead of the name, so finding the name is left to
    // the search of the reply.
    EXPECT_EQ(server.requests()[1], "\r\n");
    JsonValue alerted = kestrova.Dump("alerted");
    EXPECT_EQ(MainWindowOf(alerted)["text"].text, "Kestrova (Finger - 127.0.0.1)");
    // The alert stops the querying but does not give the toolbar back: 1003 stays disabled and
    // 1001 enabled until 1001 is clicked, which the dump "cancelled" confirms.
    EXPECT_FALSE(ControlOf(alerted, 1003)["enabled"].boolean);
    EXPECT_TRUE(ControlOf(alerted, 1001)["enabled"].boolean);
    const JsonValue& pane = ControlOf(alerted, 152);
    // In "joanna" the match covers characters 2, 3 and 4, so the selection runs from 2 to an
    // exclusive end of 5.
    EXPECT_EQ(pane["editSelection"][0].Int(), 2);
    EXPECT_EQ(pane["editSelection"][1].Int(), 5);
    JsonValue cancelled = kestrova.Dump("cancelled");
    EXPECT_TRUE(ControlOf(cancelled, 1003)["enabled"].boolean);
    EXPECT_FALSE(ControlOf(cancelled, 1001)["enabled"].boolean);
}

// The very first query holds the name here, so the script never advances the clock. The name comes
// last in the reply, so a search that stopped early, or a pane that had dropped the end of the
// text, would miss it.
TEST(Watch, AlertsForANameBehind41KBOfOtherUsers) {
    std::string reply;
    for (int i = 0; i < 4100; ++i) reply += "bob tty1\r\n";
    reply += "ann tty2\r\n";
    ScriptedServer server(ConnectionScript().ReadLine().Send(reply));
    Kestrova kestrova(server);
    RunResult run =
        kestrova.Run({"-n:3", "-f:ann@127.0.0.1"}, std::string(CLOSED) +
                                                       "wait-window Kestrova Notify\ndump alert\nkey Enter\n"
                                                       "wait-closed Kestrova Notify\nclick 1001\nquit\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ASSERT_EQ(run.MessageBoxes().size(), 1u) << run.errors;
    EXPECT_EQ(run.MessageBoxes()[0], "Kestrova Notify: ann is logged on at 127.0.0.1");
    // Each "bob tty1" line is 10 bytes with its CR LF, so 4100 of them put the name at offset
    // 41000.
    EXPECT_EQ(ControlOf(kestrova.Dump("alert"), 152)["editSelection"][0].Int(), 41000);
}

// The server answers "Alice" while the watch seeks "alice", so the test also fixes that the search
// minds case: a search that ignored it would raise an alert on the first query.
TEST(Watch, RepeatsThroughAVirtualHourWhileTheNameIsAbsent) {
    ScriptedServer server(ConnectionScript().ReadLine().Send("Alice tty1\r\n"));
    Kestrova kestrova(server);
    std::string script = CLOSED;
    for (int minute = 1; minute <= 60; ++minute) {
        script += "advance 60\n";
        // Minute 3 gives r = 3 and a title of 2 minutes; minute 5 gives r = 0, when a query is
        // due, so the script waits for the title of a finished query instead.
        int r = minute % 5;
        script += r == 0 ? std::string(CLOSED)
                         : "wait-title Kestrova - Next notify " + std::to_string(5 - r) + " minutes\n";
    }
    RunResult run = kestrova.Run({"-n:5", "-f:alice@127.0.0.1"}, script + "quit\n", 120);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_TRUE(run.MessageBoxes().empty()) << run.errors;
    // One query at the start and one at each fifth minute of sixty: 1 + 60 / 5 = 13.
    EXPECT_EQ(server.connections(), 13u);
}

// Ticks that fall due while the previous watch query still receives start nothing: one socket
// at a time. An interval below one minute is raised to one.
TEST(Watch, DueTickWhileTheQueryRunsWaitsForTheNextOne) {
    // The first reply stops after "bob" and its CR LF, 5 bytes, which is the title the script
    // waits for. The connection then stays open, so both following ticks fall due during a running
    // query.
    ScriptedServer server({ConnectionScript().ReadLine().Send("bob\r\n").WaitForRelease().Send("x\r\n"),
                           ConnectionScript().ReadLine().Send("bob\r\n")});
    Kestrova kestrova(server);
    RunResult run =
        kestrova.RunReleasing({"-n:0", "-f:zed@127.0.0.1"},
                              "wait-title Finger - Received 5 bytes.\nadvance 60\nadvance 60\ndump ticked\n" +
                                  std::string(CLOSED) + "advance 60\n" + CLOSED + "quit\n",
                              server, {"ticked"});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    // The missed ticks are not made up for later: after the release only the next tick opens a
    // connection, which gives two in all.
    EXPECT_EQ(server.connections(), 2u);
    EXPECT_TRUE(run.MessageBoxes().empty()) << run.errors;
}

// One minute passes before the cancel and three after it. The query due at minute three would
// therefore have run had the watch survived.
TEST(Watch, CancelBetweenQueriesEndsTheWatch) {
    ScriptedServer server(ConnectionScript().ReadLine().Send("bob\r\n"));
    Kestrova kestrova(server);
    RunResult run = kestrova.Run(
        {"-n:3", "-f:zed@127.0.0.1"},
        std::string(CLOSED) + "advance 60\nclick 1001\nadvance 60\nadvance 60\nadvance 60\ndump off\nquit\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(server.connections(), 1u);
    JsonValue off = kestrova.Dump("off");
    // The title keeps the count it had when the cancel came; a timer still running would have
    // changed it during the three later minutes.
    EXPECT_EQ(MainWindowOf(off)["text"].text, "Kestrova - Next notify 2 minutes");
    EXPECT_TRUE(ControlOf(off, 1003)["enabled"].boolean);
}

// A reset ends that query (even with the name in what came before it) but not the watch.
TEST(Watch, GoesOnAfterAQueryEndsInAReset) {
    // The reset waits until the client has read the line, because a TCP reset can discard data
    // that is still unread, and then the case of a name seen before the reset would not be tested.
    ScriptedServer server({ConnectionScript().ReadLine().Send("zed tty1\r\n").UntilClientHasRead().Reset(),
                           ConnectionScript().ReadLine().Send("zed tty2\r\n")});
    Kestrova kestrova(server);
    RunResult run =
        kestrova.Run({"-n:3", "-f:zed@127.0.0.1"}, std::string(CLOSED) +
                                                       "dump reset\nadvance 60\nadvance 60\nadvance 60\n"
                                                       "wait-window Kestrova Notify\nkey Enter\nquit\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(server.connections(), 2u);
    // Both replies hold the name but only one box appears, and the script meets it after the third
    // minute, so it belongs to the second query.
    ASSERT_EQ(run.MessageBoxes().size(), 1u) << run.errors;
    EXPECT_EQ(run.MessageBoxes()[0], "Kestrova Notify: zed is logged on at 127.0.0.1");
    JsonValue reset = kestrova.Dump("reset");
    EXPECT_EQ(reset["cursor"].text, "arrow");
    // The cursor is back to the arrow because no query is running, yet the buttons still show an
    // active watch: 1003 is disabled and 1001 can end it.
    EXPECT_FALSE(ControlOf(reset, 1003)["enabled"].boolean);
    EXPECT_TRUE(ControlOf(reset, 1001)["enabled"].boolean);
}

}  // namespace
}  // namespace kestrovatest
