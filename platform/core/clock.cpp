// The clock timers run on: monotonic normally, virtual under the test driver. The virtual clock
// moves towards its target one due timer at a time, so a long advance shows every tick in order.
#include <time.h>

#include "platform/core/timers.h"
#include "platform/internal/event_loop.h"

namespace platform::loop {
namespace {

struct VirtualClock {
    bool on = false;
    std::int64_t now = 0;
    std::int64_t target = 0;
    int holds = 0;
};

VirtualClock& Virtual() {
    static VirtualClock clock;
    return clock;
}

std::int64_t MonotonicMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// The earliest timer that the clock still has to reach within its target, -1 when none.
std::int64_t NextTickAhead() {
    const VirtualClock& clock = Virtual();
    std::int64_t due = platform::wm::NextTimerDue();
    return due > clock.now && due <= clock.target ? due : -1;
}

}  // namespace

std::int64_t NowMs() {
    return Virtual().on ? Virtual().now : MonotonicMs();
}

bool IsVirtualClock() {
    return Virtual().on;
}

void UseVirtualClock() {
    VirtualClock& clock = Virtual();
    if (clock.on) return;
    // Starting where the real clock stands keeps timers already set in order.
    clock.now = clock.target = MonotonicMs();
    clock.on = true;
}

void AdvanceVirtualClock(std::int64_t ms) {
    VirtualClock& clock = Virtual();
    if (!clock.on || ms <= 0) return;
    clock.target += ms;
    if (NextTickAhead() < 0) clock.now = clock.target;
}

VirtualClockHold::VirtualClockHold() {
    ++Virtual().holds;
}
VirtualClockHold::~VirtualClockHold() {
    --Virtual().holds;
}

bool VirtualTickAhead() {
    const VirtualClock& clock = Virtual();
    return clock.on && clock.holds == 0 && NextTickAhead() >= 0;
}

void StepVirtualClock() {
    VirtualClock& clock = Virtual();
    if (!clock.on || clock.holds > 0) return;
    std::int64_t due = NextTickAhead();
    clock.now = due >= 0 ? due : clock.target;
}

}  // namespace platform::loop
