// The entry point and the real clock: second instances, the command line, the exit code,
// SIGTERM closing the windows, and a wait that costs no CPU.
#include "platform/program.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/internal/event_loop.h"
#include "tests/core/recorder.h"

using namespace coretest;

namespace {

const ResourceModule kModule{"CORETEST", {}, {}, {}, {}, {}};

struct Started {
    HINSTANCE previous = 0;
    std::string commandLine;
    int showCommand = -1;
};
Started started;

int RecordingWinMain(HINSTANCE, HINSTANCE previous, LPSTR commandLine, int show) {
    started = Started{previous, commandLine, show};
    return 0x12345;
}

// Each test gets a runtime directory of its own, so its lock meets no other run.
class Program : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/coretest-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
        setenv("KESTROVA_BACKEND", "headless", 1);
        unsetenv("KESTROVA_DRIVER_SCRIPT");
    }
    void TearDown() override {
        Reset();
        std::filesystem::remove_all(dir);
    }
    std::string dir;
};

TEST_F(Program, RunProgram_JoinsArgumentsAndReturnsTheLowWordOfWinMain) {
    char a0[] = "kestrova", a1[] = "-f:root@localhost", a2[] = "-s:reply.txt";
    char* argv[] = {a0, a1, a2, nullptr};
    EXPECT_EQ(platform::RunProgram(3, argv, kModule, RecordingWinMain), 0x2345);
    EXPECT_EQ(started.commandLine, "-f:root@localhost -s:reply.txt");
    EXPECT_EQ(started.previous, 0);
    EXPECT_EQ(started.showCommand, SW_SHOWNORMAL);
}

// The first run holds its lock for its life; a second process of the same user sees it.
TEST_F(Program, SecondInstance_SeesThePreviousOneWhileItRuns) {
    char a0[] = "kestrova";
    char* argv[] = {a0, nullptr};
    platform::RunProgram(1, argv, kModule, RecordingWinMain);
    ASSERT_EQ(started.previous, 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        platform::RunProgram(1, argv, kModule, RecordingWinMain);
        _exit(started.previous != 0 ? 7 : 8);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 7);

    // Another program, or the same one for another user's runtime directory, is no previous instance.
    const ResourceModule other{"OTHERTEST", {}, {}, {}, {}, {}};
    platform::RunProgram(1, argv, other, RecordingWinMain);
    EXPECT_EQ(started.previous, 0);
}

TEST_F(Program, TerminationSignal_PostsCloseToEveryTopLevelWindow) {
    platform::loop::CatchTerminationSignals();
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        HWND main = MakeTopLevel("Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
        HWND other = MakeTopLevel("Other", WS_OVERLAPPEDWINDOW);
        Drain();
        Log().clear();
        kill(getpid(), signal);
        MSG msg;
        std::vector<HWND> closed;
        while (closed.size() < 2 && GetMessage(&msg, 0, 0, 0)) {
            if (msg.message == WM_CLOSE) closed.push_back(msg.hwnd);
            DispatchMessage(&msg);
        }
        EXPECT_EQ(closed.size(), 2u) << signal;
        EXPECT_FALSE(IsWindow(main)) << signal;
        EXPECT_FALSE(IsWindow(other)) << signal;
    }
}

// On the way out nothing may keep the program: a window that does not go on WM_CLOSE (a dialog
// whose Cancel is grey) is destroyed a second later, and one made meanwhile (a message box) is
// asked to close too.
TEST_F(Program, TerminationSignal_AWindowThatStaysIsDestroyedAndOneMadeMeanwhileIsAskedToo) {
    platform::loop::CatchTerminationSignals();
    HWND stubborn = MakeTopLevel("Stubborn", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    Handle(stubborn, WM_CLOSE, [](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 0; });
    Drain();
    kill(getpid(), SIGTERM);
    HWND late = 0;
    bool lateAsked = false;
    DWORD start = GetTickCount();
    MSG msg;
    while (IsWindow(stubborn) && GetTickCount() - start < 5000) {
        if (!PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
            WaitMessageTimeout(100);
            continue;
        }
        if (msg.message == WM_CLOSE && msg.hwnd == stubborn && !late) late = MakeTopLevel("Late");
        if (msg.message == WM_CLOSE && msg.hwnd == late) lateAsked = true;
        DispatchMessage(&msg);
    }
    EXPECT_FALSE(IsWindow(stubborn));
    EXPECT_GE(GetTickCount() - start, 900u) << "it had its second to close";
    EXPECT_TRUE(lateAsked);
    EXPECT_FALSE(IsWindow(late));
}

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Waiting for a timer blocks in poll(): the wait takes its time but next to no CPU.
TEST_F(Program, IdleWait_BlocksWithoutSpinning) {
    HWND hwnd = MakeTopLevel("Idle", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    Drain();
    // Read before the timer is set: a thread put off between the two would otherwise see the
    // timer fire sooner than 300 ms after its reading.
    DWORD before = GetTickCount();
    SetTimer(hwnd, 1, 300, nullptr);
    double cpuBefore = CpuSeconds();
    MSG msg;
    ASSERT_TRUE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(msg.message, WM_TIMER);
    EXPECT_GE(GetTickCount() - before, 290u);
    EXPECT_LT(CpuSeconds() - cpuBefore, 0.05);
    KillTimer(hwnd, 1);
}

}  // namespace

namespace {

// Numbers are handed out once each; only when all are used do those of destroyed windows return.
// (Last in this program: it uses up the numbers for every test after it.)
TEST(WindowHandles, AfterEveryNumberWasUsedThoseOfDestroyedWindowsComeBack) {
    HWND parent = MakeTopLevel("Parent");
    HWND kept = MakeChild(parent, 2, {0, 0, 1, 1});
    HWND last = kept;
    HWND reused = 0, highest = 0;
    for (int i = 0; i < 0x10000 && !reused; ++i) {
        HWND child = MakeChild(parent, 3, {0, 0, 1, 1});
        ASSERT_NE(child, 0) << i;
        if (child < last) {
            reused = child;
            highest = last;
        }
        last = child;
        DestroyWindow(child);
    }
    ASSERT_NE(reused, 0);
    EXPECT_EQ(highest, 0xFFFE);  // no number came back before all were used
    EXPECT_NE(reused, kept);
    EXPECT_NE(reused, parent);
    EXPECT_TRUE(IsWindow(kept));
    DestroyWindow(parent);
}

}  // namespace
