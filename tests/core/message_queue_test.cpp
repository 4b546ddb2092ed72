// The message queue: SendMessage, PostMessage, the order in which GetMessage takes messages, filters.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "platform/internal/event_loop.h"
#include "tests/core/recorder.h"
#include "tests/core/virtual_clock_fixture.h"

using namespace coretest;

namespace {

// Adds nothing to the base fixture but a suite name; the timer test needs its virtual clock.
class MessageQueue : public VirtualClockTest {};

constexpr UINT kPing = WM_USER + 7;

TEST_F(MessageQueue, SendMessage_CallsTheProcedureAtOnceAndReturnsItsResult) {
    HWND hwnd = MakeTopLevel();
    Handle(hwnd, kPing, [](HWND, UINT, WPARAM w, LPARAM l) { return static_cast<LRESULT>(w + l); });
    EXPECT_EQ(SendMessage(hwnd, kPing, 40, 2), 42);
    // No window has this handle, so nothing is called and the result is 0.
    EXPECT_EQ(SendMessage(0xFFFE, kPing, 40, 2), 0);
}

TEST_F(MessageQueue, PostMessage_WaitsForTheLoopAndKeepsOrder) {
    HWND hwnd = MakeTopLevel();
    Drain();
    Log().clear();
    PostMessage(hwnd, kPing, 1, 0);
    PostMessage(hwnd, kPing, 2, 0);
    // Posting alone must not call the procedure; the message waits until Drain runs the loop.
    EXPECT_TRUE(Only({kPing}).empty());
    Drain();
    ASSERT_EQ(Only({kPing}).size(), 2u);
    EXPECT_EQ(Log()[0].wParam, 1u);
    EXPECT_EQ(Log()[1].wParam, 2u);
}

TEST_F(MessageQueue, PostMessage_ToAWindowThatIsGoneFailsAndQueuedOnesAreDropped) {
    HWND hwnd = MakeTopLevel();
    PostMessage(hwnd, kPing, 0, 0);
    DestroyWindow(hwnd);
    EXPECT_FALSE(PostMessage(hwnd, kPing, 0, 0));
    // Cleared after DestroyWindow, so that the messages of the destruction itself do not count.
    // What Drain would add is the ping posted while the window still lived.
    Log().clear();
    Drain();
    EXPECT_TRUE(Log().empty());
}

// Posted messages first, then WM_QUIT, then paints, then timers.
TEST_F(MessageQueue, GetMessage_TakesPostedThenQuitThenPaintThenTimer) {
    HWND hwnd = MakeTopLevel("Order", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    Drain();
    // The four are raised in the reverse of the order expected below, so order of arrival cannot
    // explain the result. The timer's 10 ms have passed on the virtual clock, so it is due from
    // the first peek.
    SetTimer(hwnd, 5, 10, nullptr);
    platform::loop::AdvanceVirtualClock(10);
    InvalidateRect(hwnd, nullptr, TRUE);
    PostQuitMessage(9);
    PostMessage(hwnd, kPing, 0, 0);

    std::vector<UINT> order;
    MSG msg;
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
        order.push_back(msg.message);
        // Unlike GetMessage, PeekMessage returns TRUE for WM_QUIT. The others must be dispatched:
        // a paint that is never handled leaves the window invalid and would be taken again ahead
        // of the timer.
        if (msg.message == WM_QUIT)
            EXPECT_EQ(msg.wParam, 9u);
        else
            DispatchMessage(&msg);
    }
    EXPECT_EQ(order, (std::vector<UINT>{kPing, WM_QUIT, WM_PAINT, WM_TIMER}));
    KillTimer(hwnd, 5);
}

TEST_F(MessageQueue, GetMessage_ReturnsFalseForQuit) {
    PostQuitMessage(3);
    MSG msg;
    // FALSE means quit, but the message is filled in all the same and carries the exit code.
    EXPECT_FALSE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(MessageQueue, PeekMessage_NoRemoveLeavesTheMessageAndFiltersSelect) {
    HWND a = MakeTopLevel("A");
    HWND b = MakeTopLevel("B");
    Drain();
    PostMessage(a, kPing, 1, 0);
    PostMessage(b, kPing + 1, 2, 0);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.hwnd, a);
    // The window filter reaches past the older message for the first window and leaves it queued
    // for the range filter below.
    ASSERT_TRUE(PeekMessage(&msg, b, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, kPing + 1);
    ASSERT_TRUE(PeekMessage(&msg, 0, kPing, kPing, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, a);
    // Both messages have been removed by now, so even a range covering both finds nothing.
    EXPECT_FALSE(PeekMessage(&msg, 0, kPing, kPing + 1, PM_REMOVE));
}

// A loop that takes one window's messages waits for them, past the others already queued.
TEST_F(MessageQueue, GetMessage_FilteredByWindowWaitsPastOtherMessages) {
    HWND other = MakeTopLevel("Other");
    HWND wanted = MakeTopLevel("Wanted");
    Drain();
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // The wanted message does not exist until this callback runs inside the wait. It reads the
    // byte so that the pipe does not stay ready.
    platform::loop::WatchId id = platform::loop::AddFdWatch(fds[0], POLLIN, [wanted, fd = fds[0]](short) {
        char c;
        ASSERT_EQ(read(fd, &c, 1), 1);
        PostMessage(wanted, kPing, 2, 0);
    });
    // Queued before the wait begins: a loop that takes any queued message as a reason to wake
    // would never sleep.
    PostMessage(other, kPing, 1, 0);
    // Writes after 100 ms of real time, which forces GetMessage to wait.
    std::thread writer([fd = fds[1]] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ASSERT_EQ(write(fd, "w", 1), 1);
    });
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    MSG msg;
    alarm(10);  // a loop that spins never reads the pipe: end the test rather than hang
    ASSERT_TRUE(GetMessage(&msg, wanted, 0, 0));
    alarm(0);
    getrusage(RUSAGE_SELF, &after);
    writer.join();
    EXPECT_EQ(msg.hwnd, wanted);
    EXPECT_EQ(msg.wParam, 2u);
    // Processor time of the whole process, user and system together, in microseconds. Spinning
    // through the 100 ms would cost about 100,000, twice the limit below; sleeping costs next to
    // nothing.
    auto micros = [](const rusage& u) {
        return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000000L + u.ru_utime.tv_usec + u.ru_stime.tv_usec;
    };
    EXPECT_LT(micros(after) - micros(before), 50000);  // it slept, it did not spin
    // The message passed over must still be in the queue.
    ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, other);
    platform::loop::RemoveFdWatch(id);
    close(fds[0]);
    close(fds[1]);
}

TEST_F(MessageQueue, PostMessage_WithoutWindowGoesToTheTask) {
    PostMessage(0, kPing, 5, 6);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, 0);
    EXPECT_EQ(msg.message, kPing);
    // There is no window procedure to call, so dispatching does nothing and gives 0.
    EXPECT_EQ(DispatchMessage(&msg), 0);
}

TEST_F(MessageQueue, RegisterWindowMessage_SameNumberForTheSameNameWhateverTheCase) {
    UINT find = RegisterWindowMessage("commdlg_FindReplace");
    // Registered messages have the range 0xC000 to 0xFFFF, clear of the numbers counted from
    // WM_USER.
    EXPECT_GE(find, 0xC000u);
    EXPECT_LE(find, 0xFFFFu);
    EXPECT_EQ(RegisterWindowMessage("COMMDLG_FINDREPLACE"), find);
    EXPECT_NE(RegisterWindowMessage("another message"), find);
    EXPECT_EQ(RegisterWindowMessage(""), 0u);
}

TEST_F(MessageQueue, WaitForWork_RunsAWatchedDescriptorsCallback) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    HWND hwnd = MakeTopLevel();
    Drain();
    platform::loop::WatchId id = platform::loop::AddFdWatch(fds[0], POLLIN, [hwnd, fd = fds[0]](short) {
        char c;
        ASSERT_EQ(read(fd, &c, 1), 1);
        PostMessage(hwnd, kPing, static_cast<WPARAM>(c), 0);
    });
    // The byte is ready before the wait, but the queue is empty: GetMessage has to run the
    // callback and then return what it posted.
    ASSERT_EQ(write(fds[1], "x", 1), 1);
    MSG msg;
    ASSERT_TRUE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(msg.message, kPing);
    EXPECT_EQ(msg.wParam, static_cast<WPARAM>('x'));
    platform::loop::RemoveFdWatch(id);
    close(fds[0]);
    close(fds[1]);
}

// A descriptor whose other end is gone stays ready for ever: its owner hears of it once, then it
// is out of the wait (an idle program must not spin on it) until the owner arms it again.
TEST_F(MessageQueue, WaitForWork_ADescriptorInHangUpIsReportedOnceThenLeftOut) {
    // Both makers fill two connected descriptors, so closing the second hangs up the first in
    // either case.
    struct Case {
        const char* name;
        int (*make)(int fds[2]);
    } cases[] = {
        {"pipe whose writer closed", [](int fds[2]) { return pipe(fds); }},
        {"socket whose peer closed", [](int fds[2]) { return socketpair(AF_UNIX, SOCK_STREAM, 0, fds); }},
    };
    for (const Case& c : cases) {
        int fds[2];
        ASSERT_EQ(c.make(fds), 0) << c.name;
        close(fds[1]);
        int calls = 0;
        short seen = 0;
        platform::loop::WatchId id = platform::loop::AddFdWatch(fds[0], POLLIN, [&](short revents) {
            ++calls;
            seen = revents;
        });
        // The first wait runs the callback; the other two must pass without a call, though the
        // descriptor is still hung up.
        for (int i = 0; i < 3; ++i) platform::loop::WaitForWork(nullptr, 0, 30);
        EXPECT_EQ(calls, 1) << c.name;
        EXPECT_TRUE(seen & POLLHUP) << c.name;
        // Setting the same events again is what arms the watch, so the next wait reports the
        // hang-up a second time.
        platform::loop::SetFdWatchEvents(id, POLLIN);
        platform::loop::WaitForWork(nullptr, 0, 30);
        EXPECT_EQ(calls, 2) << c.name << ": armed again";
        // The callback refers to variables of this pass, so the watch must go before they do.
        platform::loop::RemoveFdWatch(id);
        close(fds[0]);
    }
}

}  // namespace
