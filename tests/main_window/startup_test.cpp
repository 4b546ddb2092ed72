// Start-up, the command line, placement and the settings file, through the real program.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <sstream>
#include <thread>

#include "tests/support/blocked_in_poll.h"
#include "tests/support/full_listener.h"
#include "tests/support/kestrova_runner.h"
#include "tests/support/scripted_server.h"

namespace kestrovatest {
namespace {

constexpr int PANE_COMMANDS[] = {102, 106, 202, 203, 201, 204};

TEST(Startup, PaneCommandsAreGreyAndOnlyTheQueryButtonsAreEnabled) {
    Kestrova kestrova;
    RunResult run = kestrova.Run({}, "dump start\nquit\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    JsonValue dump = kestrova.Dump("start");
    EXPECT_EQ(MainWindowOf(dump)["text"].text, "Kestrova");
    for (int id : PANE_COMMANDS) EXPECT_TRUE(MenuItemOf(dump, id)["grayed"].boolean) << id;
    EXPECT_FALSE(ControlOf(dump, 1004)["enabled"].boolean);
    EXPECT_FALSE(ControlOf(dump, 1001)["enabled"].boolean);
    for (int id : {1003, 1005, 1006}) EXPECT_TRUE(ControlOf(dump, id)["enabled"].boolean) << id;
    EXPECT_EQ(ControlOf(dump, 152)["text"].text, "");
    EXPECT_TRUE(run.MessageBoxes().empty()) << run.errors;
}

TEST(Startup, GreyAcceleratorsAndEnterAreSwallowed) {
    Kestrova kestrova;
    RunResult run = kestrova.Run({}, "key F3\nkey Ctrl+C\nkey Alt+A\nkey Enter\ndump after\nquit\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    JsonValue dump = kestrova.Dump("after");
    EXPECT_EQ(TopLevelOf(dump, "Find").kind, JsonValue::Kind::Null);
    EXPECT_EQ(MainWindowOf(dump)["text"].text, "Kestrova");
    EXPECT_TRUE(run.MessageBoxes().empty()) << run.errors;
}

// The main window at its default place and size, and that placement written back.
void ExpectDefaultPlacement(Kestrova& kestrova, const std::string& note = "") {
    JsonValue startDump = kestrova.Dump("start");
    const JsonValue& rect = MainWindowOf(startDump)["rect"];
    EXPECT_EQ(rect[0].Int(), 40) << note;
    EXPECT_EQ(rect[1].Int(), 40) << note;
    EXPECT_EQ(rect[2].Int() - rect[0].Int(), 560) << note;
    EXPECT_EQ(rect[3].Int() - rect[1].Int(), 350) << note;
    EXPECT_EQ(kestrova.SettingValue("kestrova", "right"), "280") << note;
    EXPECT_EQ(kestrova.SettingValue("kestrova", "bottom"), "175") << note;
}

TEST(Startup, SettingsDefaultsOpenTheUsualWindowAndAreWrittenBack) {
    Kestrova kestrova;
    RunResult run = kestrova.Run({}, "dump start\nquit\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ExpectDefaultPlacement(kestrova);
    EXPECT_EQ(kestrova.SettingValue("kestrova", "left"), "20");
    EXPECT_EQ(kestrova.SettingValue("kestrova", "top"), "20");
    EXPECT_EQ(kestrova.SettingValue("kestrova", "history"), "1");
}

TEST(Startup, PresentEmptyLeftPlacesTheWindowAtZeroAndGarbageReadsItsDigits) {
    Kestrova kestrova;
    kestrova.WriteSettings("[kestrova]\nleft=\ntop=12abc\nhistory=2\n");
    RunResult run = kestrova.Run({}, "dump start\nquit\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    JsonValue startDump = kestrova.Dump("start");
    const JsonValue& rect = MainWindowOf(startDump)["rect"];
    EXPECT_EQ(rect[0].Int(), 0);
    EXPECT_EQ(rect[1].Int(), 24);
    EXPECT_EQ(kestrova.SettingValue("kestrova", "left"), "0");
    EXPECT_EQ(kestrova.SettingValue("kestrova", "top"), "12");
    EXPECT_EQ(kestrova.SettingValue("kestrova", "history"), "2");
}

// A stored rectangle nobody could use would come back at every start: the defaults replace it.
TEST(Startup, AnEmptyTinyOrOffScreenPlacementOpensAtTheDefaults) {
    for (const char* stored :
         {"left=20\ntop=20\nright=0\nbottom=0\n", "left=20\ntop=20\nright=10\nbottom=5\n",
          "left=-400\ntop=20\nright=280\nbottom=175\n", "left=20\ntop=9000\nright=280\nbottom=175\n"}) {
        Kestrova kestrova;
        kestrova.WriteSettings(std::string("[kestrova]\n") + stored);
        RunResult run = kestrova.Run({}, "dump start\nquit\n");
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        ExpectDefaultPlacement(kestrova, stored);
    }
}

TEST(CommandLine, OptionLetterWithoutColonIsASyntaxErrorAndStartsNothing) {
    for (const char* line : {"-fx", "fhost", "-l -s"}) {
        Kestrova kestrova;
        RunResult run = kestrova.Run(
            {line}, "wait-window Kestrova Command Line Error\ndump box\nkey Enter\ndump after\nquit\n");
        ASSERT_EQ(run.exitCode, 0) << line << run.errors;
        ASSERT_EQ(run.MessageBoxes().size(), 1u) << line << run.errors;
        EXPECT_EQ(run.MessageBoxes()[0], "Kestrova Command Line Error: Syntax error in command line option.");
        JsonValue after = kestrova.Dump("after");
        EXPECT_EQ(MainWindowOf(after)["text"].text, "Kestrova");
        EXPECT_EQ(after["cursor"].text, "arrow");
    }
}

TEST(CommandLine, PlainTextIsOneIgnoredOption) {
    Kestrova kestrova;
    RunResult run = kestrova.Run({"hello", "world"}, "dump start\nquit\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_TRUE(run.MessageBoxes().empty()) << run.errors;
    EXPECT_TRUE(ControlOf(kestrova.Dump("start"), 1003)["enabled"].boolean);
}

TEST(CommandLine, NotifyAfterLongOutputIsRefusedAndNoWatchRuns) {
    Kestrova kestrova;
    RunResult run =
        kestrova.Run({"-l", "-n:5"},
                     "wait-window Kestrova Command Line Error\nkey Enter\nadvance 600\ndump after\nquit\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ASSERT_EQ(run.MessageBoxes().size(), 1u) << run.errors;
    EXPECT_EQ(run.MessageBoxes()[0],
              "Kestrova Command Line Error: Error: Notify (-n) cannot be used with\\nLong Output (-l)");
    // No countdown title: the watch never started.
    EXPECT_EQ(MainWindowOf(kestrova.Dump("after"))["text"].text, "Kestrova");
}

TEST(CommandLine, LongOutputAloneLeavesTheClientIdle) {
    Kestrova kestrova;
    RunResult run = kestrova.Run({"-l"}, "dump start\nquit\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    JsonValue dump = kestrova.Dump("start");
    EXPECT_EQ(dump["cursor"].text, "arrow");
    EXPECT_TRUE(ControlOf(dump, 1003)["enabled"].boolean);
}

TEST(CommandLine, HelpAndVersionPrintAndExitWithoutAWindowOrADisplay) {
    struct Case {
        const char* argument;
        const char* expectedStart;
    } cases[] = {{"--help", "Usage: kestrova "}, {"--version", "Kestrova 1.7\n"}};
    for (const Case& c : cases) {
        Kestrova kestrova;
        // A display that cannot be reached: the answer must come before any backend starts.
        kestrova.SetEnvironment("KESTROVA_BACKEND", "sdl");
        kestrova.SetEnvironment("DISPLAY", ":4095");
        RunResult run = kestrova.Run({c.argument}, "dump start\nquit\n", 20);
        EXPECT_EQ(run.exitCode, 0) << c.argument << run.errors;
        EXPECT_EQ(run.output.rfind(c.expectedStart, 0), 0u) << run.output;
        EXPECT_EQ(run.errors, "") << c.argument;
        EXPECT_TRUE(testsupport::ReadFileBytes(kestrova.DumpPath("start")).empty()) << c.argument;
    }
}

// A "-" starts an option only at the start of the line or after a blank: user names, query texts
// and paths with hyphens arrive whole.
TEST(CommandLine, HyphensInsideArgumentsAreKept) {
    struct Case {
        std::string query;
        std::string closedTitle;
        std::string request;
    } cases[] = {
        {"-f:mary-ann@127.0.0.1", "Kestrova (Finger - 127.0.0.1)", "mary-ann\r\n"},
        {"-w:example-domain.com@127.0.0.1", "Kestrova (WhoIs - example-domain.com)",
         "example-domain.com\r\n"},
    };
    for (const Case& c : cases) {
        testsupport::ScriptedServer server(testsupport::ConnectionScript().ReadLine().Send("reply-text\r\n"));
        Kestrova kestrova;
        kestrova.UseServices(server.port(), server.port());
        const std::string folder = kestrova.dir().File("a-b");
        ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
        RunResult run = kestrova.Run({c.query, "-s:" + folder + "/out-file.txt"},
                                     "wait-title " + c.closedTitle + "\nquit\n");
        ASSERT_EQ(run.exitCode, 0) << c.query << run.errors;
        EXPECT_TRUE(run.MessageBoxes().empty()) << c.query << run.errors;
        ASSERT_EQ(server.requests().size(), 1u) << c.query;
        EXPECT_EQ(server.requests()[0], c.request);
        EXPECT_EQ(testsupport::ReadFileBytes(folder + "/out-file.txt"), "reply-text\r\n") << c.query;
    }
}

TEST(Startup, SecondInstanceEndsAtOnceWithExitCodeZero) {
    Kestrova kestrova;
    pid_t first = kestrova.Start({}, "dump first\n");
    EXPECT_TRUE(kestrova.WaitForDump("first"));
    RunResult second = kestrova.Run({}, "dump second\nquit\n", 20);
    EXPECT_EQ(second.exitCode, 0) << second.errors;
    EXPECT_TRUE(testsupport::ReadFileBytes(kestrova.DumpPath("second")).empty());
    kill(first, SIGTERM);
    EXPECT_EQ(kestrova.Finish(first).exitCode, 0);
}

// Two starts at the same moment: the lock lets exactly one of them run, the other ends by itself.
TEST(Startup, OfTwoSimultaneousStartsExactlyOneRuns) {
    Kestrova starts[2];
    starts[1].SetEnvironment("XDG_RUNTIME_DIR", starts[0].dir().path());
    pid_t pids[] = {starts[0].Start({}, "dump up\n"), starts[1].Start({}, "dump up\n")};
    int running = -1;
    for (int i = 0; i < 1500 && running < 0; ++i) {
        for (int k : {0, 1})
            if (starts[k].WaitForDump("up", 0)) running = k;
        if (running < 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (running < 0) {
        for (int k : {0, 1}) {
            kill(pids[k], SIGTERM);
            starts[k].Finish(pids[k]);
        }
        FAIL() << "neither start ran";
    }
    int ended = 1 - running;
    EXPECT_EQ(starts[ended].Finish(pids[ended], 20).exitCode, 0);
    EXPECT_TRUE(testsupport::ReadFileBytes(starts[ended].DumpPath("up")).empty());
    kill(pids[running], SIGTERM);
    EXPECT_EQ(starts[running].Finish(pids[running]).exitCode, 0);
}

// A second start brings the running window back from an icon and activates it, then ends as
// before; a socket left behind by a killed instance neither stops nor delays the next start.
TEST(Startup, SecondStartRestoresAndActivatesTheRunningWindow) {
    for (bool staleEndpoint : {false, true}) {
        Kestrova kestrova;
        const std::string wake = kestrova.dir().File("kestrova.wake");
        if (staleEndpoint) {
            pid_t killed = kestrova.Start({}, "dump up\nwait-title never 60\n");
            ASSERT_TRUE(kestrova.WaitForDump("up"));
            kill(killed, SIGKILL);
            kestrova.Finish(killed);
            struct stat st;
            ASSERT_EQ(lstat(wake.c_str(), &st), 0);
            EXPECT_TRUE(S_ISSOCK(st.st_mode));
            EXPECT_EQ(st.st_mode & 077, 0u);
        }
        pid_t first = kestrova.Start({}, "minimize\ndump minimized\nwait-restored 60\ndump restored\nquit\n");
        ASSERT_TRUE(kestrova.WaitForDump("minimized")) << staleEndpoint;
        EXPECT_TRUE(MainWindowOf(kestrova.Dump("minimized"))["iconic"].boolean);
        auto started = std::chrono::steady_clock::now();
        RunResult second = kestrova.Run({}, "dump second\nquit\n", 20);
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
        EXPECT_EQ(second.exitCode, 0) << second.errors;
        EXPECT_TRUE(testsupport::ReadFileBytes(kestrova.DumpPath("second")).empty());
        RunResult firstRun = kestrova.Finish(first);
        EXPECT_EQ(firstRun.exitCode, 0) << staleEndpoint << firstRun.errors;
        JsonValue restored = kestrova.Dump("restored");
        const JsonValue& main = MainWindowOf(restored);
        EXPECT_FALSE(main["iconic"].boolean) << staleEndpoint;
        EXPECT_EQ(restored["active"].number, main["handle"].number) << staleEndpoint;
        struct stat st;
        EXPECT_NE(lstat(wake.c_str(), &st), 0) << "left behind at exit";
    }
}

// The runtime directory's name reaches the lock and the wake endpoint as it is (blanks, a hyphen,
// non-ASCII). One too long for a socket's address still keeps a second start out: it only cannot
// bring the window to the front then.
TEST(Startup, SecondStartEndsWhateverTheRuntimeDirectoryIsCalled) {
    struct Case {
        std::string name;
        bool wakes;
    };
    const Case cases[] = {{"run time -dir \xc3\xbc", true}, {std::string(110, 'r'), false}};
    for (const Case& c : cases) {
        Kestrova kestrova;
        const std::string runtime = kestrova.dir().File(c.name);
        ASSERT_EQ(mkdir(runtime.c_str(), 0700), 0) << c.name;
        kestrova.SetEnvironment("XDG_RUNTIME_DIR", runtime);
        pid_t first = kestrova.Start({}, "dump up\nwait-title never 60\n");
        ASSERT_TRUE(kestrova.WaitForDump("up")) << c.name;
        struct stat st;
        EXPECT_EQ(lstat((runtime + "/kestrova.lock").c_str(), &st), 0) << c.name;
        EXPECT_EQ(lstat((runtime + "/kestrova.wake").c_str(), &st) == 0, c.wakes) << c.name;
        RunResult second = kestrova.Run({}, "dump second\nquit\n", 20);
        EXPECT_EQ(second.exitCode, 0) << c.name << second.errors;
        EXPECT_TRUE(testsupport::ReadFileBytes(kestrova.DumpPath("second")).empty()) << c.name;
        kill(first, SIGTERM);
        EXPECT_EQ(kestrova.Finish(first).exitCode, 0) << c.name;
    }
}

// Without XDG_RUNTIME_DIR the lock lives in the user's own cache directory, so another user's
// lock in the shared /tmp stops nothing, while a second start of the same user still ends.
TEST(Startup, WithoutARuntimeDirectoryTheLockIsInTheUsersOwnCache) {
    // Where the lock used to be: any user could create and hold it.
    const std::string shared = "/tmp/kestrova-65534.lock";
    int planted = open(shared.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    bool plantedByUs = planted >= 0;
    if (!plantedByUs) planted = open(shared.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(planted, 0);
    ASSERT_EQ(flock(planted, LOCK_EX | LOCK_NB), 0);
    Kestrova first, second;
    const std::string cache = first.dir().File("cache");
    for (Kestrova* k : {&first, &second}) {
        k->RunAsNobody();
        k->SetEnvironment("XDG_RUNTIME_DIR", "");
        k->SetEnvironment("XDG_CACHE_HOME", cache);
    }
    pid_t running = first.Start({}, "dump first\n");
    EXPECT_TRUE(first.WaitForDump("first"));
    RunResult again = second.Run({}, "dump second\nquit\n", 20);
    EXPECT_EQ(again.exitCode, 0) << again.errors;
    EXPECT_TRUE(testsupport::ReadFileBytes(second.DumpPath("second")).empty());
    kill(running, SIGTERM);
    EXPECT_EQ(first.Finish(running).exitCode, 0);
    struct stat st;
    ASSERT_EQ(lstat((cache + "/kestrova").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(lstat((cache + "/kestrova/kestrova.lock").c_str(), &st), 0);
    close(planted);
    if (plantedByUs) unlink(shared.c_str());
}

// A lock directory the user cannot write (read-only, or another user's) holds no lock and no
// wake socket: the program starts as the only instance instead of refusing to start.
TEST(Startup, ALockDirectoryTheUserCannotWriteStillStartsTheProgram) {
    Kestrova kestrova;
    kestrova.RunAsNobody();
    const std::string runtime = kestrova.dir().File("runtime");
    ASSERT_EQ(mkdir(runtime.c_str(), 0555), 0);  // root's, not handed to nobody
    kestrova.SetEnvironment("XDG_RUNTIME_DIR", runtime);
    RunResult run = kestrova.Run({}, "dump start\nquit\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(MainWindowOf(kestrova.Dump("start"))["text"].text, "Kestrova");
    EXPECT_TRUE(run.MessageBoxes().empty()) << run.errors;
    struct stat st;
    EXPECT_NE(lstat((runtime + "/kestrova.lock").c_str(), &st), 0);
    EXPECT_NE(lstat((runtime + "/kestrova.wake").c_str(), &st), 0);
}

// What a display or a printer needs is opened when it is used: a headless run at its first idle
// has mapped neither SDL (with its audio, Wayland and D-Bus libraries) nor CUPS. With cairo linked
// in, no X11 or xcb library either: only cairo's xlib and xcb surfaces would want them.
TEST(Startup, HeadlessRunMapsNeitherSdlNorCupsNorIdn) {
    Kestrova kestrova;
    pid_t pid = kestrova.Start({}, "dump idle\nwait-title never 30\n");
    bool idle = kestrova.WaitForDump("idle");
    std::string maps = testsupport::ReadFileBytes("/proc/" + std::to_string(pid) + "/maps");
    kill(pid, SIGTERM);
    kestrova.Finish(pid);
    ASSERT_TRUE(idle);
    ASSERT_NE(maps.find("libc.so"), std::string::npos);
    for (const char* library :
         {"libSDL2", "libpulse", "libwayland", "libdbus", "libcups", "libidn2", "libunistring"})
        EXPECT_EQ(maps.find(library), std::string::npos) << library;
#ifdef KESTROVA_STATIC_GRAPHICS
    for (const char* library : {"libcairo", "libX11", "libxcb", "libXrender", "libXext"})
        EXPECT_EQ(maps.find(library), std::string::npos) << library;
#endif
}

TEST(Startup, IdlesWithoutCpuAndEndsCleanlyOnSigterm) {
    Kestrova kestrova;
    pid_t pid = kestrova.Start({}, "");
    // Measured from the first wait of its event loop on: the start-up's work is done by then.
    EXPECT_TRUE(testsupport::WaitUntilBlockedInPoll(pid));
    auto cpuSeconds = [pid] {
        std::string stat = testsupport::ReadFileBytes("/proc/" + std::to_string(pid) + "/stat");
        std::size_t close = stat.rfind(')');
        std::istringstream fields(stat.substr(close + 2));
        std::string field;
        long ticks = 0;
        for (int i = 0; i < 13 && fields >> field; ++i) {
            if (i == 11 || i == 12) ticks += std::stol(field);
        }
        return static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
    };
    double before = cpuSeconds();
    // Idle for a while, as a user who reads the window: the span is what is measured.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    double used = cpuSeconds() - before;
    EXPECT_LT(used, 0.1);
    kill(pid, SIGTERM);
    RunResult run = kestrova.Finish(pid);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    for (const char* key : {"left", "top", "right", "bottom", "history"})
        EXPECT_FALSE(kestrova.SettingValue("kestrova", key).empty()) << key;
}

// As on a server, in a container or over SSH: no display, no backend named, no driver script.
void WithoutDisplay(Kestrova& kestrova) {
    for (const char* name : {"KESTROVA_BACKEND", "DISPLAY", "WAYLAND_DISPLAY"})
        kestrova.SetEnvironment(name, "");
}

TEST(UnseenStart, WithoutAQuerySaysWhatItNeedsAndExitsTwoAtOnce) {
    struct Case {
        std::vector<std::string> arguments;
        const char* display;  // a display that cannot be opened is no display either
    };
    const Case cases[] = {
        {{}, ""},    {{"-l"}, ""}, {{"-n:5"}, ""}, {{"-s:reply.txt"}, ""}, {{"-f:host", "-x", "-shost"}, ""},
        {{}, ":987"}};
    for (const Case& c : cases) {
        Kestrova kestrova;
        WithoutDisplay(kestrova);
        if (*c.display) kestrova.SetEnvironment("DISPLAY", c.display);
        RunResult run = kestrova.Run(c.arguments, "", 10);
        std::string label = c.arguments.empty() ? std::string(c.display) : c.arguments[0];
        EXPECT_EQ(run.exitCode, 2) << label << run.errors;
        for (const char* says :
             {"no display", "-f:user@host -s:reply.txt", "-w:", "KESTROVA_BACKEND=headless"})
            EXPECT_NE(run.errors.find(says), std::string::npos) << label << ": " << says << "\n"
                                                                << run.errors;
        // It ended before the window existed: nothing was written.
        EXPECT_EQ(kestrova.Settings(), "") << label;
    }
}

TEST(UnseenStart, ACommandLineQueryRunsAsBeforeAndSavesItsReply) {
    testsupport::ScriptedServer server(testsupport::ConnectionScript().ReadLine().Send("alice  tty1\r\n"));
    struct Case {
        const char* option;
        bool whois;
    };
    for (Case c : {Case{"-f:alice@127.0.0.1", false}, Case{"-w:example.com@127.0.0.1", true}}) {
        Kestrova kestrova(server, c.whois ? Service::Whois : Service::Finger);
        WithoutDisplay(kestrova);
        pid_t pid = kestrova.Start({c.option, "-s:reply.txt"}, "");
        std::string reply;
        for (int i = 0; i < 1000 && reply.empty(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            reply = testsupport::ReadFileBytes(kestrova.dir().File("reply.txt"));
        }
        EXPECT_EQ(reply, "alice  tty1\r\n") << c.option;
        kill(pid, SIGTERM);
        RunResult run = kestrova.Finish(pid);
        EXPECT_EQ(run.exitCode, 0) << c.option << run.errors;
        EXPECT_EQ(run.errors.find("no display"), std::string::npos) << run.errors;
    }
    EXPECT_EQ(server.requests(), (std::vector<std::string>{"alice\r\n", "example.com\r\n"}));
}

// A connect that never completes (the server's listen queue is full) holds the program inside a
// blocking call; a signal still ends it at once, its settings written.
TEST(Exit, ASignalDuringABlockingConnectEndsTheProgramWithItsSettingsWritten) {
    testsupport::FullListener listener;
    for (int signal : {SIGTERM, SIGHUP}) {
        Kestrova kestrova;
        kestrova.UseServices(listener.port(), 1);
        pid_t pid = kestrova.Start({"-f:alice@127.0.0.1"}, "");
        // Inside the connect, which would wait there for minutes.
        EXPECT_TRUE(listener.WaitForConnectFrom(pid)) << strsignal(signal);
        kill(pid, signal);
        RunResult run = kestrova.Finish(pid, 3);
        EXPECT_EQ(run.exitCode, 0) << strsignal(signal) << ": " << run.errors;
        for (const char* key : {"left", "top", "right", "bottom"})
            EXPECT_FALSE(kestrova.SettingValue("kestrova", key).empty()) << strsignal(signal) << " " << key;
    }
}

TEST(Exit, WhileAQueryRunsTheWindowClosesAtOnceAndTheSettingsAreWritten) {
    testsupport::ScriptedServer server(
        testsupport::ConnectionScript().ReadLine().Send("partial\r\n").HoldWithoutReading());
    Kestrova kestrova(server);
    RunResult run = kestrova.Run({"-f:127.0.0.1"}, "wait-title Finger - Received 9 bytes.\nmenu 105\n", 20);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(kestrova.SettingValue("kestrova", "right"), "280");
    EXPECT_TRUE(server.WaitForClosedConnections(1));
}

}  // namespace
}  // namespace kestrovatest
