// Timers on the virtual clock: a tick at most pending once, every due period delivered in turn.
#include <gtest/gtest.h>

#include "platform/internal/event_loop.h"
#include "tests/core/recorder.h"

using namespace coretest;

namespace {

class Timers : public testing::Test {
protected:
    void SetUp() override {
        platform::loop::UseVirtualClock();
        Reset();
        hwnd = MakeTopLevel("Watch");
        Drain();
        Log().clear();
    }
    void TearDown() override { Reset(); }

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
    for (std::size_t i = 0; i < seenAt.size(); ++i) EXPECT_EQ(seenAt[i] - start, 60000u * (i + 1));
    EXPECT_EQ(GetTickCount() - start, 3600000u);
    KillTimer(hwnd, 10101);
}

TEST_F(Timers, ATimerHasAtMostOneTickPending) {
    SetTimer(hwnd, 1, 100, nullptr);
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
    EXPECT_FALSE(KillTimer(hwnd, 1));
    SetTimer(hwnd, 2, 100, nullptr);
    DestroyWindow(hwnd);
    platform::loop::AdvanceVirtualClock(1000);
    Drain();
    EXPECT_TRUE(Ticks().empty());
}

void CALLBACK_Tick(HWND, UINT, UINT id, DWORD) {
    Log().push_back({0, WM_TIMER, id, 0});
}

TEST_F(Timers, TimerProcedureIsCalledByDispatchMessage) {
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
