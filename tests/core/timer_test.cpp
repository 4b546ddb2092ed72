// Timers on the virtual clock: a tick at most pending once, every due period delivered in turn.
#include <gtest/gtest.h>
#include <unistd.h>

#include <thread>

#include "platform/internal/event_loop.h"
#include "tests/core/recorder.h"
#include "tests/core/virtual_clock_fixture.h"
#include "tests/support/blocked_in_poll.h"

using namespace coretest;

namespace {

// Each test starts with one hidden window, and the log is emptied after its creation so that it
// holds just what the test causes.
class Timers : public VirtualClockTest {
protected:
    void SetUp() override {
        VirtualClockTest::SetUp();
        hwnd = MakeTopLevel("Watch");
        Drain();
        Log().clear();
    }

    // Returns copies taken from the log at the time of the call, so it must be called again after
    // each Drain.
    std::vector<Seen> Ticks() {
        std::vector<Seen> out;
        for (const Seen& s : Log())
            if (s.message == WM_TIMER) out.push_back(s);
        return out;
    }
    HWND hwnd = 0;
};

TEST_F(Timers, MinuteTimer_FiresOnceWhenSixtySecondsPass) {
    SetTimer(hwnd, 10101, 60000, nullptr);
    // One millisecond short of the period, so the next step of 1 shows that the tick comes neither
    // early nor late.
    platform::loop::AdvanceVirtualClock(59999);
    Drain();
    EXPECT_TRUE(Ticks().empty());
    platform::loop::AdvanceVirtualClock(1);
    Drain();
    ASSERT_EQ(Ticks().size(), 1u);
    EXPECT_EQ(Ticks()[0].wParam, 10101u);
    KillTimer(hwnd, 10101);
}

// An hour on the virtual clock lets the program see each of the sixty ticks, each at its minute.
TEST_F(Timers, AnHourOfMinuteTimer_GivesSixtyTicksInOrderAtTheirTimes) {
    DWORD start = GetTickCount();
    std::vector<DWORD> seenAt;
    Handle(hwnd, WM_TIMER, [&seenAt](HWND, UINT, WPARAM, LPARAM) -> LRESULT {
        seenAt.push_back(GetTickCount());
        return 0;
    });
    SetTimer(hwnd, 10101, 60000, nullptr);
    platform::loop::AdvanceVirtualClock(3600 * 1000);
    Drain();
    ASSERT_EQ(seenAt.size(), 60u);
    // The clock moves from one due time to the next as messages are taken, so the handler reads
    // each tick's own time: 60000 after the start for the first, 3600000 for the sixtieth.
    for (std::size_t i = 0; i < seenAt.size(); ++i) EXPECT_EQ(seenAt[i] - start, 60000u * (i + 1));
    EXPECT_EQ(GetTickCount() - start, 3600000u);
    KillTimer(hwnd, 10101);
}

// The world keeps real time: network under way answers before virtual time moves on.
TEST_F(Timers, AnArmedDescriptorAnswersBeforeTheNextVirtualTick) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    constexpr UINT kReply = WM_USER + 1;
    platform::loop::WatchId id = platform::loop::AddFdWatch(fds[0], POLLIN, [this, fd = fds[0]](short) {
        char c;
        // The byte must be taken out, or the descriptor would stay readable and the watch would
        // answer again.
        ASSERT_EQ(read(fd, &c, 1), 1);
        PostMessage(hwnd, kReply, 0, 0);
    });
    SetTimer(hwnd, 10101, 60000, nullptr);
    platform::loop::AdvanceVirtualClock(60000);
    // The answer comes while the loop waits for it, the timer already due.
    std::thread server([fd = fds[1], loop = gettid()] {
        EXPECT_TRUE(testsupport::WaitUntilBlockedInPoll(loop));
        ASSERT_EQ(write(fd, "r", 1), 1);
    });
    MSG first, second;
    ASSERT_TRUE(GetMessage(&first, 0, 0, 0));
    // With the watch gone, no armed descriptor holds back the tick that the second GetMessage
    // waits for.
    platform::loop::RemoveFdWatch(id);
    ASSERT_TRUE(GetMessage(&second, 0, 0, 0));
    // The thread writes to fds[1], so it must have ended before the descriptors are closed.
    server.join();
    EXPECT_EQ(first.message, kReply);
    EXPECT_EQ(second.message, static_cast<UINT>(WM_TIMER));
    KillTimer(hwnd, 10101);
    close(fds[0]);
    close(fds[1]);
}

// A descriptor that never answers holds virtual time up only for a short real while.
TEST_F(Timers, ASilentArmedDescriptorDelaysTheTickOnlyBriefly) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // Nothing is written to this pipe, so the tick can arrive only if the loop gives up waiting
    // for it.
    platform::loop::WatchId id = platform::loop::AddFdWatch(fds[0], POLLIN, [](short) {});
    SetTimer(hwnd, 1, 60000, nullptr);
    platform::loop::AdvanceVirtualClock(60000);
    MSG msg;
    ASSERT_TRUE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_TIMER));
    platform::loop::RemoveFdWatch(id);
    KillTimer(hwnd, 1);
    close(fds[0]);
    close(fds[1]);
}

TEST_F(Timers, AHeldVirtualClockDeliversNoTickUntilReleased) {
    SetTimer(hwnd, 1, 60000, nullptr);
    platform::loop::AdvanceVirtualClock(60000);
    {
        // The hold lasts as long as this scope. The tick that fell due under it is kept and
        // delivered by the Drain after it.
        platform::loop::VirtualClockHold blockingCall;
        Drain();
        EXPECT_TRUE(Ticks().empty());
    }
    Drain();
    EXPECT_EQ(Ticks().size(), 1u);
    KillTimer(hwnd, 1);
}

TEST_F(Timers, ATimerHasAtMostOneTickPending) {
    SetTimer(hwnd, 1, 100, nullptr);
    // Ten periods pass at once. Peeking with PM_NOREMOVE leaves the tick in place, so the next
    // call takes that same one.
    platform::loop::AdvanceVirtualClock(1000);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, WM_TIMER);
    ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
    // The tick taken was the first; the next one is a new period, not a queued copy.
    ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_TIMER);
    KillTimer(hwnd, 1);
}

TEST_F(Timers, KillTimer_StopsTicksAndDestroyingTheWindowKillsItsTimers) {
    SetTimer(hwnd, 1, 100, nullptr);
    EXPECT_TRUE(KillTimer(hwnd, 1));
    // The timer is already gone, and KillTimer reports that by returning false.
    EXPECT_FALSE(KillTimer(hwnd, 1));
    SetTimer(hwnd, 2, 100, nullptr);
    DestroyWindow(hwnd);
    // Had timer 2 outlived its window, ten of its periods would be due by now.
    platform::loop::AdvanceVirtualClock(1000);
    Drain();
    EXPECT_TRUE(Ticks().empty());
}

void CALLBACK_Tick(HWND, UINT, UINT id, DWORD) {
    // Logs the call in the form a window would, with handle 0, so that Ticks finds it.
    Log().push_back({0, WM_TIMER, id, 0});
}

TEST_F(Timers, TimerProcedureIsCalledByDispatchMessage) {
    // Without a window SetTimer chooses the number itself, so the returned one is needed to
    // recognise the tick and to kill the timer.
    UINT id = SetTimer(0, 0, 50, CALLBACK_Tick);
    ASSERT_NE(id, 0u);
    platform::loop::AdvanceVirtualClock(50);
    Drain();
    ASSERT_EQ(Ticks().size(), 1u);
    EXPECT_EQ(Ticks()[0].wParam, id);
    KillTimer(0, id);
}

TEST_F(Timers, SettingAnExistingTimerAgainRestartsItsPeriod) {
    SetTimer(hwnd, 1, 1000, nullptr);
    platform::loop::AdvanceVirtualClock(900);
    // Setting it again at 900 moves the due time from 1000 to 1900. At 1800 there is still no
    // tick, and the last 100 bring it.
    SetTimer(hwnd, 1, 1000, nullptr);
    platform::loop::AdvanceVirtualClock(900);
    Drain();
    EXPECT_TRUE(Ticks().empty());
    platform::loop::AdvanceVirtualClock(100);
    Drain();
    EXPECT_EQ(Ticks().size(), 1u);
    KillTimer(hwnd, 1);
}

}  // namespace
