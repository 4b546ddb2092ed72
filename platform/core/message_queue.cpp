// SendMessage calls the window procedure at once; PostMessage queues. GetMessage takes, in order:
// a posted message, WM_QUIT, a WM_PAINT, a due WM_TIMER, then input; otherwise it waits.
#include "platform/core/message_queue.h"

#include <deque>
#include <map>
#include <string>

#include "platform/core/input_queue.h"
#include "platform/core/painting.h"
#include "platform/core/timers.h"
#include "platform/core/window_store.h"
#include "platform/internal/event_loop.h"
#include "platform/strings.h"

namespace platform::wm {
namespace {

// Keeps the one queue of the program and serves the message loop from it. GetMessage and
// PeekMessage both go through Take, which tries each source in turn and pumps input until
// something matches or nothing is left; the waiting itself is left to the event loop. Quit is a
// flag beside the posted messages, while paints and timers are asked for when they are needed and
// not stored here. DispatchMessage then hands the result to a timer callback or the window
// procedure.
struct Queue {
    std::deque<MSG> posted;
    bool quit = false;
    int quitCode = 0;
    DWORD lastTime = 0;
};

Queue& TheQueue() {
    static Queue queue;
    return queue;
}

bool InRange(UINT message, UINT first, UINT last) {
    return (first == 0 && last == 0) || (message >= first && message <= last);
}

bool ForWindow(HWND hwnd, HWND filter) {
    return filter == 0 || hwnd == filter;
}

// Messages that the filter passes over stay queued in their order.
bool TakePosted(MSG* msg, HWND filter, UINT first, UINT last, bool remove) {
    auto& posted = TheQueue().posted;
    for (auto it = posted.begin(); it != posted.end(); ++it) {
        if (!ForWindow(it->hwnd, filter) || !InRange(it->message, first, last)) continue;
        *msg = *it;
        if (remove) posted.erase(it);
        return true;
    }
    return false;
}

bool Take(MSG* msg, HWND filter, UINT first, UINT last, bool remove) {
    for (;;) {
        if (TakePosted(msg, filter, first, last, remove)) break;
        Queue& q = TheQueue();
        // A loop filtered to one window never sees the quit; the flag stays set for the next
        // unfiltered call.
        if (q.quit && filter == 0 && InRange(WM_QUIT, first, last)) {
            *msg = MSG{0, WM_QUIT, static_cast<WPARAM>(q.quitCode), 0, 0, {}};
            if (remove) q.quit = false;
            break;
        }
        // No remove flag is needed: a WM_PAINT comes back on each call until BeginPaint or
        // ValidateRect clears the window's invalid state.
        if (TakePaintMessage(msg, filter, first, last)) break;
        if (TakeDueTimer(filter, first, last, remove, msg)) break;
        // After input has been pumped the search starts again from the top, so that the order of
        // the sources holds for whatever it brought.
        if (PumpInput()) continue;
        return false;
    }
    // Time and position are those of the taking, replacing the zeros that PostMessage stores. A
    // peek that leaves the message does not change GetMessageTime.
    msg->time = GetTickCount();
    GetCursorPos(&msg->pt);
    if (remove) TheQueue().lastTime = msg->time;
    return true;
}

}  // namespace

bool MessageAvailable() {
    const Queue& q = TheQueue();
    return !q.posted.empty() || q.quit || PaintPending() || MsUntilNextTimer() == 0 || QueuedInputPending();
}

void PostFirst(const MSG& msg) {
    TheQueue().posted.push_front(msg);
}

void DropPostedMessages(HWND hwnd) {
    auto& posted = TheQueue().posted;
    for (auto it = posted.begin(); it != posted.end();) it = it->hwnd == hwnd ? posted.erase(it) : it + 1;
}

}  // namespace platform::wm

using platform::wm::Find;
using platform::wm::TheQueue;

LRESULT CallWindowProc(WindowProc proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return proc ? proc(hwnd, msg, wParam, lParam) : 0;
}

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    platform::wm::Window* w = Find(hwnd);
    if (!w) return 0;
    return CallWindowProc(w->proc, hwnd, msg, wParam, lParam);
}

BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Without a window the message is accepted, but only the loop itself can act on it:
    // DispatchMessage drops it unless it is a timer with a callback.
    if (hwnd && !Find(hwnd)) return FALSE;
    TheQueue().posted.push_back(MSG{hwnd, msg, wParam, lParam, 0, {}});
    return TRUE;
}

void PostQuitMessage(int exitCode) {
    TheQueue().quit = true;
    TheQueue().quitCode = exitCode;
}

BOOL GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    // A filtered loop waits past the messages it does not take, which would otherwise end every wait.
    bool filtered = hwnd || filterMin || filterMax;
    while (!platform::wm::Take(msg, hwnd, filterMin, filterMax, true)) {
        if (filtered)
            platform::loop::WaitPastQueue(nullptr, 0, -1);
        else
            platform::loop::WaitForWork(nullptr, 0, -1);
    }
    return msg->message != WM_QUIT;
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
    bool remove = (removeFlags & PM_REMOVE) != 0;
    if (platform::wm::Take(msg, hwnd, filterMin, filterMax, remove)) return TRUE;
    // Nothing waiting: give sockets, signals and the driver their turn without blocking.
    platform::loop::WaitForWork(nullptr, 0, 0);
    return platform::wm::Take(msg, hwnd, filterMin, filterMax, remove) ? TRUE : FALSE;
}

BOOL WaitMessage() {
    while (!platform::wm::MessageAvailable()) platform::loop::WaitForWork(nullptr, 0, -1);
    return TRUE;
}

BOOL WaitMessageTimeout(DWORD milliseconds) {
    // A value of 0xFFFFFFFF becomes -1, the same timeout that WaitMessage passes.
    platform::loop::WaitForWork(nullptr, 0, static_cast<int>(milliseconds));
    return TRUE;
}

LRESULT DispatchMessage(const MSG* msg) {
    if (!msg) return 0;
    // A timer with a callback carries its address in lParam and bypasses the window procedure, so
    // it also works without a window.
    if (msg->message == WM_TIMER && msg->lParam) {
        auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        proc(msg->hwnd, WM_TIMER, static_cast<UINT>(msg->wParam), msg->time);
        return 0;
    }
    if (!msg->hwnd) return 0;
    return SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

DWORD GetMessageTime() {
    return TheQueue().lastTime;
}

UINT RegisterWindowMessage(LPCSTR name) {
    if (!name || !*name) return 0;
    static std::map<std::string, UINT> registered;
    std::string key = name;
    AnsiLower(key.data());
    // The size is read before the insertion: the first name gets 0xC000, the second 0xC001. A
    // known name keeps its number, and past 0xFFFF the result is 0.
    auto [it, added] = registered.emplace(key, static_cast<UINT>(0xC000 + registered.size()));
    if (it->second > 0xFFFF) return 0;
    return it->second;
}

BOOL InSendMessage() {
    return FALSE;
}
