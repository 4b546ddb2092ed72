// Finger queries of the real program against scripted loopback servers.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "tests/support/kestrova_runner.h"
#include "tests/support/scripted_server.h"

namespace kestrovatest {
namespace {

using std::chrono::milliseconds;
using testsupport::ConnectionScript;
using testsupport::ScriptedServer;

// The title shown once a query has ended, used as the script's signal that the reply is complete.
// The line feed at the end lets further commands be appended directly.
constexpr char CLOSED[] = "wait-title Kestrova (Finger - 127.0.0.1)\n";
// The whole of a 100,000-byte reply counted while the server holds the connection open.
constexpr char RECEIVED_100000[] = "wait-title Finger - Received 100000 bytes.\ndump received\n";

std::string FingerDialog(const std::string& address, const std::string& clicks = "") {
    std::string clear = "key End\n";
    for (int i = 0; i < 24; ++i) clear += "key Backspace\n";
    return "click 1003\nwait-window Finger\n" + clear + "type " + address + "\n" + clicks +
           "click 1\nwait-closed Finger\n";
}

TEST(FingerRequest, EveryRowOfTheRequestTableSendsItsBytes) {
    struct Case {
        std::vector<std::string> arguments;
        std::string script;
        std::string request;
    } cases[] = {
        {{"-f:alice@127.0.0.1"}, CLOSED, "alice\r\n"},
        {{"-l", "-f:alice@127.0.0.1"}, CLOSED, "/W alice\r\n"},
        {{"-f:127.0.0.1"}, CLOSED, "\r\n"},
        {{"-l", "-f:127.0.0.1"}, CLOSED, "/W \r\n"},
        {{"-n:5", "-f:alice@127.0.0.1"}, CLOSED, "\r\n"},
        {{"-n:5", "-l", "-f:alice@127.0.0.1"}, CLOSED, "/W \r\n"},
        {{"-F:bob@127.0.0.1"}, CLOSED, "bob\r\n"},
        // With both -f and -w the Finger query runs, on what the later option left.
        {{"-f:alice@127.0.0.1", "-w:example@127.0.0.1"}, CLOSED, "example\r\n"},
        {{}, FingerDialog("bob@other.example@127.0.0.1") + CLOSED, "bob@other.example\r\n"},
        {{}, FingerDialog("@127.0.0.1") + CLOSED, "\r\n"},
        {{}, FingerDialog("carol @127.0.0.1", "key Home\nkey Space\n") + CLOSED, " carol \r\n"},
        {{}, FingerDialog("dave@127.0.0.1", "click 2013\n") + CLOSED, "/W dave\r\n"},
        {{}, FingerDialog("erin@127.0.0.1", "click 2014\n") + CLOSED, "\r\n"},
    };
    // Server and program are new for each row, so no history, settings or earlier request carries
    // over into the next one.
    for (const Case& c : cases) {
        ScriptedServer server(ConnectionScript().ReadLine().Send("nobody here\r\n"));
        Kestrova kestrova(server);
        RunResult run = kestrova.Run(c.arguments, c.script + "quit\n");
        EXPECT_EQ(run.exitCode, 0) << c.script << run.errors;
        // Exactly one connection must have been made. This is an ASSERT because the next line
        // indexes the list, which is empty if the query never reached the server.
        ASSERT_EQ(server.requests().size(), 1u) << c.script << run.errors;
        EXPECT_EQ(server.requests()[0], c.request) << c.script;
    }
}

// Sends the reply in four pieces, waiting after each of the first three until the client has read
// it, so that the block boundaries fall where the test wants them. Without the waits TCP could
// join the pieces and the boundary cases would not be met.
TEST(FingerReply, ConvertedBlocksReachThePaneWholeAndInOrder) {
    ScriptedServer server(ConnectionScript()
                              .ReadLine()
                              .Send("tab\there\nbare\r\ncrlf\r\nend\r")
                              .UntilClientHasRead()
                              .Send("\nnext ")
                              .UntilClientHasRead()
                              .Send(std::string("nul\0hidden", 10))
                              .UntilClientHasRead()
                              .Send("\xE9t\xE9 \xC1\r\n"));
    Kestrova kestrova(server);
    RunResult run = kestrova.Run({"-f:127.0.0.1"}, std::string(CLOSED) + "dump reply\nquit\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    JsonValue dump = kestrova.Dump("reply");
    // A line feed that opens a block gets its own carriage return even when the block before ended
    // in one, hence "end\r\r\nnext ". A NUL hides the rest of its block only: "hidden" is lost,
    // but the next block follows directly after "nul". There the high bits are masked off, so 0xE9
    // becomes 'i' and 0xC1 becomes 'A'.
    EXPECT_EQ(ControlOf(dump, 152)["text"].text,
              "tab        here\r\nbare\r\ncrlf\r\nend\r\r\nnext nuliti A\r\n");
}

// The whole reply converted as one stream: its bytes masked, tabs expanded, line feeds given
// the carriage return they lack.
std::string ConvertedStream(const std::string& reply) {
    std::string text;
    char previous = 0;
    for (char byte : reply) {
        // Masking comes before the comparisons, so 0x8A counts as a line feed and 0x89 as a tab.
        char c = static_cast<char>(byte & 0x7F);
        if (c == '\t')
            text += "        ";
        else if (c == '\n' && previous != '\r')
            text += "\r\n";
        else
            text += c;
        // Remembers the masked input byte, not the last character written, so "\r\n" passes
        // unchanged while "a\nb" becomes "a\r\nb".
        previous = c;
    }
    return text;
}

// Both multi-byte characters are cut by a block boundary: the first after 0xC3, the second after
// 0xE2 0x80. In UTF-8 mode the started bytes must wait for the next block. In seven-bit mode each
// byte is masked alone: 0xC3 0xBC gives "C<" and 0xE2 gives "b". 0x80 becomes a NUL, which hides
// nothing because it is the last byte of its block, and 0x94 becomes 0x14.
TEST(FingerReply, Utf8SplitAcrossBlocksIsShownWholeWithTheUtf8Charset) {
    struct Case {
        // The empty settings row must give the same text as charset=ascii, which fixes seven-bit
        // conversion as the default.
        std::string ini;
        std::string shown;
    } cases[] = {
        {"", "MC<ller bb\x14 end\r\n"},
        {"[kestrova]\r\ncharset=ascii\r\n", "MC<ller bb\x14 end\r\n"},
        {"[kestrova]\r\ncharset=utf-8\r\n", "M\xC3\xBCller b\xE2\x80\x94 end\r\n"},
    };
    for (const Case& c : cases) {
        ScriptedServer server(ConnectionScript()
                                  .ReadLine()
                                  .Send("M\xC3")
                                  .UntilClientHasRead()
                                  .Send("\xBCller b\xE2\x80")
                                  .UntilClientHasRead()
                                  .Send("\x94 end\r\n"));
        Kestrova kestrova(server);
        // The settings have to be in place before Run, because the charset under test comes from
        // them.
        kestrova.WriteSettings(c.ini);
        RunResult run = kestrova.Run({"-f:127.0.0.1"}, std::string(CLOSED) + "dump reply\nquit\n");
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_EQ(ControlOf(kestrova.Dump("reply"), 152)["text"].text, c.shown) << c.ini;
    }
}

TEST(FingerReply, CountGoesOnWhenThePaneIsFullAndThePaneHoldsTheStreamUpToItsEnd) {
    // The pane fills in the middle of a line, in the middle of a tab's spaces, and after a byte
    // that loses its high bit; what follows is counted only.
    const std::uint64_t size = 100000;
    // Each pattern gives a different cut at 64,000 characters. The first has 38 bytes a line and
    // does not grow. The other two have 15 bytes a line and grow to 23, because the tab becomes
    // eight spaces and the line feed gains a carriage return.
    for (const std::string pattern :
         {"0123456789abcdefghijklmnopqrstuvwxyz\r\n", "Login: al\tName\n", "Login: \xE1l\tNam\xE5\n"}) {
        // The server keeps the connection open after the last byte, so the title with the full
        // count can be seen before the closing title replaces it.
        ScriptedServer server(ConnectionScript().ReadLine().SendGenerated(size, pattern).WaitForRelease());
        Kestrova kestrova(server);
        RunResult run = kestrova.RunReleasing({"-f:127.0.0.1"},
                                              std::string(RECEIVED_100000) + CLOSED + "dump full\nquit\n",
                                              server, {"received"});
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        std::string pane = ControlOf(kestrova.Dump("full"), 152)["text"].text;
        std::string expected = ConvertedStream(ConnectionScript::Generated(size, pattern));
        // Index 63999 is the last character that the pane keeps. With the first pattern 1684 lines
        // make 63,992 characters and eight more follow, so it is '7'. With the others 2782 lines
        // make 63,986 and 14 remain: nine characters of text and five of the tab's eight spaces.
        ASSERT_NE(expected[63999], '\r') << "the pane would end before a cut CR LF";
        // The title has counted 100,000 received bytes while the pane stops at 64,000 converted
        // characters, so the two numbers are independent of each other.
        EXPECT_EQ(pane, expected.substr(0, 64000)) << pattern;
    }
}

TEST(FingerReply, AUtf8CharacterTheCapWouldSplitEndsThePaneWithTheOneBeforeIt) {
    // 63,994 bytes are whole patterns; the cap at 64,000 falls inside the dash after "abcd".
    const std::string pattern = "abcd\xE2\x80\x94";
    // Well past the cap, so the pane's end is decided by the cap and not by the end of the reply.
    const std::uint64_t size = 100000;
    ScriptedServer server(ConnectionScript().ReadLine().SendGenerated(size, pattern).WaitForRelease());
    Kestrova kestrova(server);
    kestrova.WriteSettings("[kestrova]\r\ncharset=utf-8\r\n");
    RunResult run = kestrova.RunReleasing(
        {"-f:127.0.0.1"}, std::string(RECEIVED_100000) + CLOSED + "dump full\nquit\n", server, {"received"});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    std::string pane = ControlOf(kestrova.Dump("full"), 152)["text"].text;
    // The pattern is valid UTF-8 without tabs or line feeds, so conversion leaves it unchanged and
    // the generated bytes can be compared directly. 9142 patterns of seven bytes make 63,994,
    // "abcd" brings that to 63,998, and the three-byte dash would end at 64,001, so it is left out
    // whole.
    EXPECT_EQ(pane, ConnectionScript::Generated(size, pattern).substr(0, 63998));
}

// The server stops twice, after five bytes and after three more, which holds each title still long
// enough to be observed. The count is cumulative, 5 and then 8. The two dump names handed to
// RunReleasing match the two WaitForRelease steps in order; a pause without its name would leave
// the query open and the closing title would not come.
TEST(FingerStages, TitlesFollowTheQueryFromTheDialogToTheClose) {
    ScriptedServer server(
        ConnectionScript().ReadLine().Send("12345").WaitForRelease().Send("678").WaitForRelease());
    Kestrova kestrova(server);
    RunResult run = kestrova.RunReleasing({},
                                          FingerDialog("alice@127.0.0.1") +
                                              "wait-title Finger - Received 5 bytes.\ndump receiving\n"
                                              "wait-title Finger - Received 8 bytes.\ndump received\n" +
                                              CLOSED + "dump closed\nquit\n",
                                          server, {"receiving", "received"});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    JsonValue receiving = kestrova.Dump("receiving");
    // While a query started from the dialog runs, 1003, which opens that dialog, is disabled and
    // 1001, which cancels, is enabled. After the close the two are swapped back.
    EXPECT_FALSE(ControlOf(receiving, 1003)["enabled"].boolean);
    EXPECT_TRUE(ControlOf(receiving, 1001)["enabled"].boolean);
    JsonValue closed = kestrova.Dump("closed");
    EXPECT_TRUE(ControlOf(closed, 1003)["enabled"].boolean);
    EXPECT_FALSE(ControlOf(closed, 1001)["enabled"].boolean);
}

// Unlike a query from the dialog, one from the command line leaves 1003 enabled and 1001 disabled
// while it receives. The click on 1003 must still open no second query, and the server is held
// until the "refused" dump so that the click falls within the reception.
TEST(FingerStages, CommandLineQueryKeepsTheStartUpToolbarUntilItEnds) {
    ScriptedServer server(ConnectionScript().ReadLine().Send("12345").WaitForRelease().Send("678"));
    Kestrova kestrova(server);
    RunResult run =
        kestrova.RunReleasing({"-f:127.0.0.1"},
                              "wait-title Finger - Received 5 bytes.\ndump receiving\nclick 1003\n"
                              "dump refused\n" +
                                  std::string(CLOSED) + "quit\n",
                              server, {"refused"});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    JsonValue receiving = kestrova.Dump("receiving");
    EXPECT_TRUE(ControlOf(receiving, 1003)["enabled"].boolean);
    EXPECT_FALSE(ControlOf(receiving, 1001)["enabled"].boolean);
    // A Null value means that no top-level window titled Finger existed after the click.
    EXPECT_EQ(TopLevelOf(kestrova.Dump("refused"), "Finger").kind, JsonValue::Kind::Null);
}

// A start that fails must leave the window as it was before: arrow cursor, plain title, 1003
// enabled and 1001 disabled. With the script attached the failure raises no message box either.
TEST(FingerFailures, NoHostRefusedAndUnknownHostEndTheStartAtOnce) {
    struct Case {
        std::string address;
        bool connects;
    } cases[] = {
        {"alice@", false},
        {"alice@127.0.0.1", false},  // nothing listens on the port
        {"alice@no-such-host.invalid", false},
    };
    for (const Case& c : cases) {
        Kestrova kestrova;
        // No server is started here, and both services are pointed at port 1, where the second row
        // expects its connection to be refused.
        kestrova.UseServices(1, 1);
        // The dialog goes at OK, before the lookup and the connect have ended.
        RunResult run = kestrova.Run({}, FingerDialog(c.address) + "wait-idle\ndump failed\nquit\n");
        ASSERT_EQ(run.exitCode, 0) << c.address << run.errors;
        JsonValue dump = kestrova.Dump("failed");
        EXPECT_EQ(dump["cursor"].text, "arrow") << c.address;
        EXPECT_EQ(MainWindowOf(dump)["text"].text, "Kestrova") << c.address;
        EXPECT_TRUE(ControlOf(dump, 1003)["enabled"].boolean) << c.address;
        EXPECT_FALSE(ControlOf(dump, 1001)["enabled"].boolean) << c.address;
        EXPECT_TRUE(run.MessageBoxes().empty()) << run.errors;
    }
}

// The title is awaited before the click on 1001, so the cancel falls after the nine bytes of
// "partial\r\n" have been counted and while the connection is still open.
TEST(FingerCancel, CancelDuringReceptionClosesTheSocketAndKeepsTheText) {
    ScriptedServer server(ConnectionScript().ReadLine().Send("partial\r\n").HoldWithoutReading());
    Kestrova kestrova(server);
    RunResult run =
        kestrova.Run({}, FingerDialog("alice@127.0.0.1") +
                             "wait-title Finger - Received 9 bytes.\nclick 1001\ndump cancelled\nquit\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    JsonValue dump = kestrova.Dump("cancelled");
    EXPECT_EQ(ControlOf(dump, 152)["text"].text, "partial\r\n");
    EXPECT_TRUE(ControlOf(dump, 1003)["enabled"].boolean);
    EXPECT_FALSE(ControlOf(dump, 1001)["enabled"].boolean);
    // The text that arrived can be kept.
    for (int id : {102, 106, 202, 203, 201, 204}) EXPECT_FALSE(MenuItemOf(dump, id)["grayed"].boolean) << id;
    EXPECT_TRUE(ControlOf(dump, 1004)["enabled"].boolean);
    // The server holds the connection without closing it, so a closed connection can only come
    // from the client. This shows that cancelling really closes the socket and does not just reset
    // the window.
    EXPECT_TRUE(server.WaitForClosedConnections(1));
}

// Uses the name localhost instead of an address so that the resolver is needed, and delays its
// answer so that the click on 1001 arrives during the look-up.
TEST(FingerCancel, CancelWhileTheResolverWaitsEndsTheStartAtOnce) {
    ScriptedServer server(ConnectionScript().ReadLine().Send("too late\r\n"));
    Kestrova kestrova(server);
    kestrova.SetEnvironment("KESTROVA_RESOLVER_DELAY_MS", "20000");
    auto start = std::chrono::steady_clock::now();
    RunResult run = kestrova.Run({}, FingerDialog("alice@localhost") +
                                         "dump resolving\nclick 1001\nwait-idle\ndump cancelled\nquit\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    // The resolver is held back for 20 seconds, so a run that ends within 10, program start
    // included, cannot have waited for it.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    JsonValue resolving = kestrova.Dump("resolving");
    EXPECT_FALSE(ControlOf(resolving, 1003)["enabled"].boolean);
    EXPECT_TRUE(ControlOf(resolving, 1001)["enabled"].boolean);
    JsonValue cancelled = kestrova.Dump("cancelled");
    EXPECT_TRUE(ControlOf(cancelled, 1003)["enabled"].boolean);
    EXPECT_FALSE(ControlOf(cancelled, 1001)["enabled"].boolean);
    EXPECT_EQ(MainWindowOf(cancelled)["text"].text, "Kestrova");
    EXPECT_EQ(ControlOf(cancelled, 152)["text"].text, "");
    // The server was ready to answer, so zero connections show that the cancelled look-up did not
    // go on to connect.
    EXPECT_EQ(server.connections(), 0u);
}

TEST(FingerCancel, ResetDuringReceptionEndsTheQueryAndSavesWhatArrived) {
    // The reset waits until the client has read the text, because a TCP reset can discard data
    // that the receiver has not yet fetched. Without the wait the pane and the file might be
    // empty.
    ScriptedServer server(ConnectionScript().ReadLine().Send("partial\r\n").UntilClientHasRead().Reset());
    Kestrova kestrova(server);
    RunResult run =
        kestrova.Run({"-f:127.0.0.1", "-s:reply.txt"}, std::string(CLOSED) + "dump reset\nquit\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    JsonValue dump = kestrova.Dump("reset");
    // A reset after data counts as the end of the query: the closing title appears, the text
    // stays, and -s writes it to the file just as after a normal close.
    EXPECT_EQ(ControlOf(dump, 152)["text"].text, "partial\r\n");
    EXPECT_EQ(dump["cursor"].text, "arrow");
    EXPECT_TRUE(ControlOf(dump, 1003)["enabled"].boolean);
    for (int id : {102, 106, 202, 203, 201, 204}) EXPECT_FALSE(MenuItemOf(dump, id)["grayed"].boolean) << id;
    EXPECT_EQ(testsupport::ReadFileBytes(kestrova.dir().File("reply.txt")), "partial\r\n");
}

// Without the driver, as on a server: the reply is saved when the connection closes, and also
// when it breaks off with a reset after data arrived.
// Headless without a driver, nobody sees the window: the program ends with the query.
TEST(FingerSave, UnattendedCommandLineQuerySavesTheReplyAndEndsWithItsStatus) {
    struct Case {
        ConnectionScript script;
        // The reply is saved in both rows, so the exit status and the error line are what tells a
        // caller that a reset cut the reply short.
        int exitCode;
        std::string errors;
    } cases[] = {
        {ConnectionScript().ReadLine().Send("alice\ttty1\nlogged in\r\n"), 0, ""},
        {ConnectionScript().ReadLine().Send("alice\ttty1\nlogged in\r\n").UntilClientHasRead().Reset(), 1,
         "kestrova: Connection Reset\n"},
    };
    for (const Case& c : cases) {
        ScriptedServer server(c.script);
        Kestrova kestrova(server);
        // The empty script runs the program without the driver. It has to end by itself, since
        // nothing sends it a quit command.
        RunResult run = kestrova.Run({"-f:alice@127.0.0.1", "-s:reply.txt"}, "");
        EXPECT_EQ(run.exitCode, c.exitCode) << run.errors;
        EXPECT_EQ(run.errors, c.errors);
        // The file gets the converted text, not the raw bytes: the tab is eight spaces and the
        // bare line feed after "tty1" has its carriage return.
        EXPECT_EQ(testsupport::ReadFileBytes(kestrova.dir().File("reply.txt")),
                  "alice        tty1\r\nlogged in\r\n");
        EXPECT_EQ(server.requests().at(0), "alice\r\n");
        // A stored value shows that the settings are written on this way out too, also when the
        // reply was cut off and the status is 1.
        EXPECT_FALSE(kestrova.SettingValue("kestrova", "left").empty());
    }
}

// A dash as the file name selects standard output. The escape byte passes through unaltered in the
// default charset, while the tab and the bare line feed are converted as in the pane.
TEST(FingerSave, DashSavesTheReplyToStandardOutput) {
    ScriptedServer server(ConnectionScript().ReadLine().Send("esc\x1B[1m\tbold\nend\r\n"));
    Kestrova kestrova(server);
    kestrova.OutputToPipe();
    RunResult run = kestrova.Run({"-f:bob@127.0.0.1", "-s:-"}, "");
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    // A pipe gets the pane's characters exactly; no file named "-" is written.
    EXPECT_EQ(run.output, "esc\x1B[1m        bold\r\nend\r\n");
    // access returns -1 when the file does not exist.
    EXPECT_EQ(access(kestrova.dir().File("-").c_str(), F_OK), -1);
}

TEST(FingerSave, UnattendedQueryThatFailsToStartEndsWithStatusOne) {
    // Started only to obtain a port number. The port is read before stop, after which nothing
    // listens there and a connection is refused.
    ScriptedServer refusing(ConnectionScript().Close());
    std::uint16_t closedPort = refusing.port();
    refusing.stop();
    struct Case {
        std::vector<std::string> arguments;
        std::string errors;
    } cases[] = {
        {{"-f:alice@127.0.0.1"}, "kestrova: Connection Refused.\n"},
        {{"-f:alice@"}, "kestrova: No host specified\n"},
        {{"-w:example.com@127.0.0.1"}, "kestrova: Connection Refused.\n"},
    };
    // The rows cover a refused Finger query, an address without a host and a refused WhoIs query.
    // With no driver attached, each failure has to end the program with status 1 and one line on
    // the error output.
    for (const Case& c : cases) {
        Kestrova kestrova;
        kestrova.UseServices(closedPort, closedPort);
        RunResult run = kestrova.Run(c.arguments, "", 20);
        EXPECT_EQ(run.exitCode, 1) << c.errors;
        EXPECT_EQ(run.errors, c.errors);
    }
}

// The server holds the connection, so the query would not end by itself and the signal is what
// ends the program. The expected status is 0, unlike the 1 of a query that fails, and the settings
// are still written.
TEST(FingerSave, UnattendedQueryStillEndsCleanlyOnSigterm) {
    ScriptedServer server(ConnectionScript().ReadLine().Send("partial\r\n").HoldWithoutReading());
    Kestrova kestrova(server);
    // Start returns while the program is running, which Run does not; Finish later collects the
    // result for the same process.
    pid_t pid = kestrova.Start({"-f:alice@127.0.0.1"}, "");
    ASSERT_TRUE(server.WaitForConnections(1));
    // Waits up to 5 seconds, 500 times 10 ms, for the request line, so that the signal arrives in
    // the middle of a query and not during start-up. The connection is awaited first because at(0)
    // throws on an empty list.
    for (int i = 0; i < 500 && server.requests().at(0) != "alice\r\n"; ++i)
        std::this_thread::sleep_for(milliseconds(10));
    kill(pid, SIGTERM);
    RunResult run = kestrova.Finish(pid);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_FALSE(kestrova.SettingValue("kestrova", "left").empty());
}

// Checking either box disables the other. The script therefore has to uncheck 2014 before it can
// click 2013, and the "long" dump shows 2014 both unchecked and disabled.
TEST(FingerDialog, CheckBoxesExcludeEachOtherAndTheFrequencyStartsAtThree) {
    Kestrova kestrova;
    RunResult run = kestrova.Run({},
                                 "click 1003\nwait-window Finger\ndump open\nclick 2014\ndump notify\n"
                                 "click 2014\nclick 2013\ndump long\nclick 2013\nclick 2\nquit\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    JsonValue open = kestrova.Dump("open");
    const JsonValue& frequency = ControlOf(open, 2016, "Finger");
    std::vector<std::string> minutes;
    for (const JsonValue& entry : frequency["entries"].items) minutes.push_back(entry.text);
    EXPECT_EQ(minutes, (std::vector<std::string>{"3", "5", "10", "15", "20", "30", "45", "60"}));
    // The selection is an index into the entries, so 0 stands for "3".
    EXPECT_EQ(frequency["selection"].Int(), 0);
    EXPECT_EQ(ControlOf(open, 2002, "Finger")["class"].text, "COMBOBOX");
    JsonValue notify = kestrova.Dump("notify");
    EXPECT_TRUE(ControlOf(notify, 2014, "Finger")["checked"].boolean);
    EXPECT_FALSE(ControlOf(notify, 2013, "Finger")["enabled"].boolean);
    JsonValue longOutput = kestrova.Dump("long");
    EXPECT_TRUE(ControlOf(longOutput, 2013, "Finger")["checked"].boolean);
    EXPECT_FALSE(ControlOf(longOutput, 2014, "Finger")["checked"].boolean);
    EXPECT_FALSE(ControlOf(longOutput, 2014, "Finger")["enabled"].boolean);
}

// With history=0 the address control is an EDIT instead of a COMBOBOX and opens empty although an
// address is stored. The script can thus type without clearing the field first. The stored entry
// must survive the run unchanged, and the new address must not be added.
TEST(FingerHistory, SwitchedOffTheAddressIsAPlainFieldAndNothingIsRecorded) {
    ScriptedServer server(ConnectionScript().ReadLine().Send("x\r\n"));
    Kestrova kestrova(server);
    kestrova.WriteSettings("[kestrova]\nhistory=0\n[__History__]\ncount=1\nhost0=old@127.0.0.1\n");
    RunResult run =
        kestrova.Run({}, "click 1003\nwait-window Finger\ndump open\ntype bob@127.0.0.1\nclick 1\n" +
                             std::string(CLOSED) + "quit\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    JsonValue open = kestrova.Dump("open");
    EXPECT_EQ(ControlOf(open, 2002, "Finger")["class"].text, "EDIT");
    EXPECT_EQ(ControlOf(open, 2002, "Finger")["text"].text, "");
    EXPECT_EQ(server.requests().at(0), "bob\r\n");
    EXPECT_EQ(kestrova.SettingValue("__History__", "host0"), "old@127.0.0.1");
    EXPECT_EQ(kestrova.SettingValue("kestrova", "history"), "0");
}

// The count decides how many entries are read: host1 is missing but keeps its place as an empty
// entry, and host3 lies past the count of 3 and is ignored. The first entry also fills the text
// field.
TEST(FingerHistory, OpensInKeyOrderWithAMissingKeyEmptyAndKeysPastTheCountLeftOut) {
    Kestrova kestrova;
    kestrova.WriteSettings("[__History__]\ncount=3\nhost0=a@one\nhost2=c@three\nhost3=d@four\n");
    RunResult run = kestrova.Run({}, "click 1003\nwait-window Finger\ndump open\nclick 2\nquit\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    JsonValue open = kestrova.Dump("open");
    const JsonValue& box = ControlOf(open, 2002, "Finger");
    std::vector<std::string> entries;
    for (const JsonValue& entry : box["entries"].items) entries.push_back(entry.text);
    EXPECT_EQ(entries, (std::vector<std::string>{"a@one", "", "c@three"}));
    EXPECT_EQ(box["text"].text, "a@one");
}

// After u0 to u10 the list holds u10 down to u1, since the eleventh address pushes out u0. "U8"
// then matches "u8", the third entry, without regard to case. That entry is removed and the new
// spelling goes on top, so the count stays at 10 and u1 is not pushed out.
TEST(FingerHistory, ElevenAddressesKeepTheTenMostRecentFirst) {
    // One server answers the twelve queries of this run, each on its own connection.
    ScriptedServer server(ConnectionScript().ReadLine().Send("x\r\n"));
    Kestrova kestrova(server);
    std::string script;
    for (int i = 0; i < 11; ++i) script += FingerDialog("u" + std::to_string(i) + "@127.0.0.1") + CLOSED;
    // Using the third entry again moves it to the top; a different case replaces it.
    script += FingerDialog("U8@127.0.0.1") + CLOSED +
              "click 1003\nwait-window Finger\ndump history\nclick 2\nquit\n";
    RunResult run = kestrova.Run({}, script, 120);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(kestrova.SettingValue("__History__", "count"), "10");
    const char* expected[] = {"U8@127.0.0.1", "u10@127.0.0.1", "u9@127.0.0.1", "u7@127.0.0.1",
                              "u6@127.0.0.1", "u5@127.0.0.1",  "u4@127.0.0.1", "u3@127.0.0.1",
                              "u2@127.0.0.1", "u1@127.0.0.1"};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(kestrova.SettingValue("__History__", "host" + std::to_string(i)), expected[i]) << i;
    JsonValue historyDump = kestrova.Dump("history");
    const JsonValue& box = ControlOf(historyDump, 2002, "Finger");
    ASSERT_EQ(box["entries"].items.size(), 10u);
    EXPECT_EQ(box["entries"][0].text, "U8@127.0.0.1");
    EXPECT_EQ(box["text"].text, "U8@127.0.0.1");
}

// The address has 200 characters: 190 for the user, one @ and nine for the host. The history keeps
// the first 127, which here are only u's, so the host is lost from the entry. The query itself
// must work on the whole address, as the request shows.
TEST(FingerHistory, AnAddressLongerThanAnEntryIsStoredCutAndQueriedWhole) {
    ScriptedServer server(ConnectionScript().ReadLine().Send("x\r\n"));
    Kestrova kestrova(server);
    const std::string user(190, 'u');
    RunResult run = kestrova.Run({}, FingerDialog(user + "@127.0.0.1") + CLOSED +
                                         "click 1003\nwait-window Finger\ndump history\nclick 2\nquit\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(server.requests().at(0), user + "\r\n");
    EXPECT_EQ(kestrova.SettingValue("__History__", "host0"), std::string(127, 'u'));
    EXPECT_EQ(ControlOf(kestrova.Dump("history"), 2002, "Finger")["text"].text, std::string(127, 'u'));
}

}  // namespace
}  // namespace kestrovatest
