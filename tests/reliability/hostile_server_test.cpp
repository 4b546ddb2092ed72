// The real program against servers that misbehave: each query must end (by itself or by
// Cancel) with the toolbar back, the wait cursor gone and no socket or descriptor left open.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>

#include "tests/reliability/process_probe.h"
#include "tests/support/kestrova_runner.h"
#include "tests/support/scripted_server.h"

namespace reliability {
namespace {

using kestrovatest::ControlOf;
using kestrovatest::JsonValue;
using kestrovatest::Kestrova;
using kestrovatest::MainWindowOf;
using std::chrono::milliseconds;
using testsupport::ConnectionScript;
using testsupport::ScriptedServer;

constexpr char kClosedTitle[] = "Kestrova (Finger - 127.0.0.1)";
constexpr int kCancel = 1001;
constexpr int kFinger = 1003;
constexpr int kPane = 152;

std::string FingerDialog(const std::string& address) {
    // Past the blocking calls of the start, so that what follows meets the query receiving.
    return "click 1003\nwait-window Finger\ntype " + address + "\nclick 1\nwait-closed Finger\nwait-idle\n";
}

std::string WaitTitle(const std::string& title, int seconds = 60) {
    return "wait-title " + title + " " + std::to_string(seconds) + "\n";
}

struct Observed {
    JsonValue dump;
    std::vector<std::string> descriptors;
    long peakRssKib = -1;
    int exitCode = -1;
    std::string errors;
};

// The title of a reply counted to `bytes`, looked at while the server holds the connection open:
// the dump "received" releases it (RunAndProbe).
std::string Received(const std::string& bytes, int seconds = 60) {
    return WaitTitle("Finger - Received " + bytes + " bytes.", seconds) + "dump received\n";
}

// Runs the program until its script has written the dump "end", reads what it holds while it
// idles, then stops it as a user's signal would. A server that holds its answer
// (ConnectionScript::WaitForRelease) is released once the script has written the dump "received".
Observed RunAndProbe(Kestrova& kestrova, const std::vector<std::string>& arguments, const std::string& script,
                     int timeoutSeconds = 60, ScriptedServer* holding = nullptr) {
    Observed seen;
    pid_t pid = kestrova.Start(arguments, script + "dump end\n");
    if (holding && kestrova.WaitForDump("received", timeoutSeconds)) holding->Release();
    bool idle = kestrova.WaitForDump("end", timeoutSeconds);
    seen.descriptors = DescriptorKinds(pid);
    seen.peakRssKib = PeakRssKib(pid);
    kill(pid, SIGTERM);
    kestrovatest::RunResult run = kestrova.Finish(pid, 30);
    seen.exitCode = run.exitCode;
    seen.errors = run.errors;
    EXPECT_TRUE(idle) << run.errors;
    if (idle) seen.dump = kestrova.Dump("end");
    return seen;
}

// What a program that never queried holds.
const std::vector<std::string>& IdleDescriptors() {
    static const std::vector<std::string> idle = [] {
        Kestrova kestrova;
        kestrova.UseServices(1, 1);
        return RunAndProbe(kestrova, {}, "").descriptors;
    }();
    return idle;
}

void ExpectQueryOver(const Observed& seen, const std::string& what) {
    EXPECT_EQ(seen.exitCode, 0) << what << seen.errors;
    EXPECT_EQ(seen.dump["cursor"].text, "arrow") << what;
    EXPECT_TRUE(ControlOf(seen.dump, kFinger)["enabled"].boolean) << what;
    EXPECT_FALSE(ControlOf(seen.dump, kCancel)["enabled"].boolean) << what;
    EXPECT_EQ(SocketCount(seen.descriptors), 0) << what;
    EXPECT_EQ(seen.descriptors, IdleDescriptors()) << what;
}

TEST(HostileServer, SilentServersAreLeftByCancelWithNothingOpen) {
    struct Case {
        const char* what;
        ConnectionScript script;
    } cases[] = {
        {"reads the request and never answers", ConnectionScript().ReadLine().ReadUntilClientCloses()},
        {"accepts and never reads", ConnectionScript().HoldWithoutReading()},
    };
    for (const Case& c : cases) {
        ScriptedServer server(c.script);
        Kestrova kestrova(server);
        Observed seen = RunAndProbe(kestrova, {}, FingerDialog("alice@127.0.0.1") + "click 1001\n");
        ExpectQueryOver(seen, c.what);
        EXPECT_EQ(ControlOf(seen.dump, kPane)["text"].text, "") << c.what;
        EXPECT_TRUE(server.WaitForClosedConnections(1)) << c.what;
    }
}

TEST(HostileServer, ADripOfOneByteEvery50MsShowsEveryByte) {
    std::string reply;
    for (int i = 0; i < 98; ++i) reply += static_cast<char>('a' + i % 26);
    reply += "\r\n";
    ScriptedServer server(
        ConnectionScript().ReadLine().SendInChunks(reply, 1, milliseconds(50)).WaitForRelease());
    Kestrova kestrova(server);
    Observed seen =
        RunAndProbe(kestrova, {}, FingerDialog("alice@127.0.0.1") + Received("100") + WaitTitle(kClosedTitle),
                    60, &server);
    ExpectQueryOver(seen, "drip");
    // The CR and the LF arrive in two blocks: a block's first LF always gets its own CR.
    EXPECT_EQ(ControlOf(seen.dump, kPane)["text"].text, reply.substr(0, 98) + "\r\r\n");
}

TEST(HostileServer, HundredMebibytesAreCountedExactlyInFlatMemoryWithThePaneCapped) {
    const std::uint64_t size = 100ull << 20;
    const std::string pattern = "0123456789abcdefghijklmnopqrstuvwxyz\r\n";
    ScriptedServer server(ConnectionScript().ReadLine().SendGenerated(size, pattern).WaitForRelease());
    Kestrova kestrova(server);
    Observed seen = RunAndProbe(
        kestrova, {}, FingerDialog("alice@127.0.0.1") + Received("104857600", 600) + WaitTitle(kClosedTitle),
        600, &server);
    ExpectQueryOver(seen, "100 MiB");
    std::string pane = ControlOf(seen.dump, kPane)["text"].text;
    EXPECT_GT(pane.size(), 60000u);
    EXPECT_LE(pane.size(), 64000u);
    EXPECT_EQ(pane, ConnectionScript::Generated(pane.size(), pattern));
    RecordProperty("peakRssKib", static_cast<int>(seen.peakRssKib));
#ifndef UNDER_ADDRESS_SANITIZER
    // AddressSanitizer's shadow and quarantine would swamp the figure; plain builds measure it.
    EXPECT_GT(seen.peakRssKib, 0);
    EXPECT_LT(seen.peakRssKib, 64 * 1024);
#endif
}

TEST(HostileServer, BrokenRepliesEndTheQueryWithWhatArrivedShown) {
    struct Case {
        const char* what;
        ConnectionScript script;
        std::string waits;
        std::string pane;
        bool held;  // until the script has seen what was received
    } cases[] = {
        {"resets mid-reply", ConnectionScript().ReadLine().Send("partial\r\n").WaitForRelease().Reset(),
         Received("9") + WaitTitle(kClosedTitle), "partial\r\n", true},
        {"closes before the request is read", ConnectionScript().Close(), WaitTitle(kClosedTitle), "", false},
        {"sends only NULs",
         ConnectionScript().ReadLine().SendGenerated(5000, std::string(1, '\0')).WaitForRelease(),
         Received("5000") + WaitTitle(kClosedTitle), "", true},
    };
    for (const Case& c : cases) {
        ScriptedServer server(c.script);
        Kestrova kestrova(server);
        Observed seen = RunAndProbe(kestrova, {}, FingerDialog("alice@127.0.0.1") + c.waits, 60,
                                    c.held ? &server : nullptr);
        ExpectQueryOver(seen, c.what);
        EXPECT_EQ(ControlOf(seen.dump, kPane)["text"].text, c.pane) << c.what;
        EXPECT_EQ(MainWindowOf(seen.dump)["text"].text, kClosedTitle) << c.what;
    }
}

}  // namespace
}  // namespace reliability
