// SetTimer/KillTimer. A timer has at most one WM_TIMER pending, as on Win16: the message is made
// when a loop asks for one, and the next period starts from the tick it carried.
#include "platform/core/timers.h"

#include <algorithm>
#include <vector>

#include "platform/core/window_store.h"
#include "platform/internal/event_loop.h"

namespace platform::wm {
namespace {

struct Timer {
    HWND hwnd;
    UINT id;
    UINT elapse;
    TIMERPROC proc;
    std::int64_t due;
};

std::vector<Timer>& Timers() {
    static std::vector<Timer> timers;
    return timers;
}

bool Matches(const Timer& t, HWND filter, UINT first, UINT last) {
    if (filter && t.hwnd != filter) return false;
    if (first == 0 && last == 0) return true;
    return WM_TIMER >= first && WM_TIMER <= last;
}

}  // namespace

std::int64_t NextTimerDue() {
    std::int64_t best = -1;
    for (const Timer& t : Timers())
        if (best < 0 || t.due < best) best = t.due;
    return best;
}

int MsUntilNextTimer() {
    std::int64_t due = NextTimerDue();
    if (due < 0) return -1;
    // The virtual clock does not run by itself: a timer ahead of it is the wait's business.
    if (loop::IsVirtualClock()) return due <= loop::NowMs() ? 0 : -1;
    std::int64_t wait = due - loop::NowMs();
    if (wait <= 0) return 0;
    return wait > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(wait);
}

bool TakeDueTimer(HWND filter, UINT first, UINT last, bool remove, MSG* out) {
    std::int64_t now = loop::NowMs();
    Timer* chosen = nullptr;
    for (Timer& t : Timers())
        if (t.due <= now && Matches(t, filter, first, last) && (!chosen || t.due < chosen->due)) chosen = &t;
    if (!chosen) return false;
    out->hwnd = chosen->hwnd;
    out->message = WM_TIMER;
    out->wParam = chosen->id;
    out->lParam = static_cast<LPARAM>(reinterpret_cast<std::intptr_t>(chosen->proc));
    if (remove) {
        // The virtual clock keeps the exact period so that each tick comes in turn; the real one
        // never queues up missed ticks.
        chosen->due += chosen->elapse;
        if (!loop::IsVirtualClock() && chosen->due <= now) chosen->due = now + chosen->elapse;
    }
    return true;
}

void KillWindowTimers(HWND hwnd) {
    auto& timers = Timers();
    timers.erase(
        std::remove_if(timers.begin(), timers.end(), [hwnd](const Timer& t) { return t.hwnd == hwnd; }),
        timers.end());
}

}  // namespace platform::wm

UINT SetTimer(HWND hwnd, UINT id, UINT elapseMs, TIMERPROC proc) {
    if (hwnd && !platform::wm::Find(hwnd)) return 0;
    if (elapseMs == 0) elapseMs = 1;
    std::int64_t due = platform::loop::NowMs() + elapseMs;
    auto& timers = platform::wm::Timers();
    if (hwnd == 0) {
        // Timers without a window get an id of their own.
        UINT next = 1;
        for (const auto& t : timers)
            if (t.hwnd == 0 && t.id >= next) next = t.id + 1;
        id = next;
    }
    for (auto& t : timers) {
        if (t.hwnd == hwnd && t.id == id) {
            t.elapse = elapseMs;
            t.proc = proc;
            t.due = due;
            return id ? id : TRUE;
        }
    }
    timers.push_back({hwnd, id, elapseMs, proc, due});
    return id ? id : TRUE;
}

BOOL KillTimer(HWND hwnd, UINT id) {
    auto& timers = platform::wm::Timers();
    for (auto it = timers.begin(); it != timers.end(); ++it) {
        if (it->hwnd == hwnd && it->id == id) {
            timers.erase(it);
            return TRUE;
        }
    }
    return FALSE;
}

DWORD GetTickCount() {
    return static_cast<DWORD>(platform::loop::NowMs());
}
