// Timers of the window manager. Internal to platform/core.
#pragma once

#include <cstdint>

#include "platform/window.h"

namespace platform::wm {

// A WM_TIMER for a due timer matching the filter; with remove the timer's next period starts.
bool TakeDueTimer(HWND filter, UINT first, UINT last, bool remove, MSG* out);
// Milliseconds until the next timer is due on the current clock (0: due now), -1 when none.
int MsUntilNextTimer();
// The clock reading at which the earliest timer is due, -1 when none.
std::int64_t NextTimerDue();
void KillWindowTimers(HWND hwnd);

}  // namespace platform::wm

namespace platform::loop {
// The virtual clock has a due timer to move on to (and nothing holds it).
bool VirtualTickAhead();
// Moves the virtual clock to that timer (or to its target when none is left).
void StepVirtualClock();
}  // namespace platform::loop
