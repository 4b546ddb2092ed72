// The focus window, the active top-level window, mouse capture and the key state table.
#include "platform/core/focus.h"

#include <algorithm>
#include <array>

#include "platform/backend/backend.h"
#include "platform/core/painting.h"
#include "platform/core/window_store.h"

namespace platform::wm {
namespace {

struct FocusState {
    HWND focus = 0;
    HWND active = 0;
    HWND capture = 0;
    std::array<bool, 256> keyDown{};
};

FocusState& State() {
    static FocusState state;
    return state;
}

// A zero handle is within nothing, so callers may pass an unset focus or capture.
bool Within(HWND hwnd, HWND ancestor) {
    return hwnd && (hwnd == ancestor || IsDescendantOf(hwnd, ancestor));
}

void MarkCaption(HWND hwnd) {
    // Marks the frame for redrawing, since the caption shows whether the window is active.
    if (Window* w = Find(hwnd)) w->frameDirty = true;
}

// Windows 3.1 hands activation to the owner first, then to the front-most other window.
HWND NextToActivate(HWND leaving) {
    Window* w = Find(leaving);
    if (w && w->owner) {
        Window* owner = Find(w->owner);
        // A hidden, disabled or dying owner is passed over, and the search goes on through the
        // top-level list from the front.
        if (owner && owner->visible && owner->enabled && !owner->destroying) return w->owner;
    }
    for (HWND top : TopLevels()) {
        Window* t = Find(top);
        if (top != leaving && t && t->visible && t->enabled && !t->destroying) return top;
    }
    return 0;
}

}  // namespace

void TopLevelHidden(HWND hwnd) {
    FocusState& s = State();
    if (s.active == hwnd) {
        HWND next = NextToActivate(hwnd);
        if (next) {
            SetActiveWindow(next);
        } else {
            s.active = 0;
        }
    }
    // Activating the next window may already have moved the focus, so it is cleared only if it
    // still lies in the hidden window.
    if (Within(s.focus, hwnd)) s.focus = 0;
    if (Within(s.capture, hwnd)) s.capture = 0;
}

void ChildHidden(HWND hwnd) {
    FocusState& s = State();
    if (Within(s.capture, hwnd)) s.capture = 0;
    if (Within(s.focus, hwnd)) SetFocus(GetParent(hwnd));
}

// Drops whatever state still points into a window about to be destroyed. A child hands its focus
// to its parent; a top-level window hands activation to the next candidate.
void WindowGoing(HWND hwnd) {
    FocusState& s = State();
    if (Within(s.capture, hwnd)) s.capture = 0;
    Window* w = Find(hwnd);
    if (!w) return;
    if (w->parent) {
        if (Within(s.focus, hwnd)) {
            Window* parent = Find(w->parent);
            // Cleared first so that SetFocus finds no old focus and sends no WM_KILLFOCUS to the
            // window that is going.
            s.focus = 0;
            if (parent && !parent->destroying) SetFocus(w->parent);
        }
        return;
    }
    if (Within(s.focus, hwnd)) s.focus = 0;
    if (s.active == hwnd) {
        // Cleared first for the same reason: SetActiveWindow then sends the leaving window no
        // WM_ACTIVATE.
        s.active = 0;
        if (HWND next = NextToActivate(hwnd)) SetActiveWindow(next);
    }
}

void SetKeyDown(UINT virtualKey, bool down) {
    State().keyDown[virtualKey & 0xFF] = down;
}

// A disabled window usually waits on a dialog it owns, so activation is directed to the first
// visible, enabled window it owns. 0 means there is none.
HWND ActivationTarget(HWND top) {
    Window* w = Find(top);
    if (!w) return 0;
    if (w->enabled) return top;
    for (HWND other : TopLevels()) {
        Window* o = Find(other);
        if (o && o->owner == top && o->visible && o->enabled) return other;
    }
    return 0;
}

}  // namespace platform::wm

using platform::wm::Find;
using platform::wm::State;
using platform::wm::Window;

HWND SetFocus(HWND hwnd) {
    auto& s = State();
    HWND old = s.focus;
    if (hwnd == old) return old;
    if (hwnd && !Find(hwnd)) return 0;
    if (hwnd) {
        HWND top = platform::wm::TopLevelOf(hwnd);
        if (top != s.active) SetActiveWindow(top);
    }
    // Read again because activation sends WM_ACTIVATE, whose default handling may have set the
    // focus to the top-level window meanwhile.
    old = s.focus;
    s.focus = hwnd;
    if (old && Find(old)) SendMessage(old, WM_KILLFOCUS, hwnd, 0);
    // The WM_KILLFOCUS handler may have moved the focus elsewhere. The window is told it has the
    // focus only if that is still true.
    if (hwnd && s.focus == hwnd) SendMessage(hwnd, WM_SETFOCUS, old, 0);
    return old;
}

HWND GetFocus() {
    return State().focus;
}

HWND SetActiveWindow(HWND hwnd) {
    auto& s = State();
    HWND old = s.active;
    hwnd = platform::wm::TopLevelOf(hwnd);
    if (!hwnd || hwnd == old) return old;
    auto& tops = platform::wm::TopLevels();
    // The list runs from front to back, so moving the window to its beginning also raises it.
    tops.erase(std::remove(tops.begin(), tops.end(), hwnd), tops.end());
    tops.insert(tops.begin(), hwnd);
    // Stored before any message goes out, so handlers see the new state and a nested call for the
    // same window returns at once.
    s.active = hwnd;
    if (old && Find(old)) {
        platform::wm::MarkCaption(old);
        SendMessage(old, WM_ACTIVATE, WA_INACTIVE, MAKELPARAM(hwnd, IsIconic(old) ? 1 : 0));
    }
    // The old window's handler may have activated another window or destroyed this one; the rest
    // would then be out of date.
    if (s.active != hwnd || !Find(hwnd)) return old;
    platform::wm::MarkCaption(hwnd);
    platform::backend::Current().TopLevelActivated(hwnd);
    SendMessage(hwnd, WM_ACTIVATE, WA_ACTIVE, MAKELPARAM(old, IsIconic(hwnd) ? 1 : 0));
    return old;
}

HWND GetActiveWindow() {
    return State().active;
}

HWND SetCapture(HWND hwnd) {
    HWND old = State().capture;
    // An unknown handle, 0 included, releases the capture.
    State().capture = Find(hwnd) ? hwnd : 0;
    return old;
}

void ReleaseCapture() {
    State().capture = 0;
}

HWND GetCapture() {
    return State().capture;
}

short GetKeyState(int virtualKey) {
    // The high bit means down, which makes the result negative as a short.
    return State().keyDown[static_cast<unsigned>(virtualKey) & 0xFF] ? static_cast<short>(0x8000) : 0;
}

short GetAsyncKeyState(int virtualKey) {
    return GetKeyState(virtualKey);
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    // The result tells whether the window was disabled before, not whether the call succeeded.
    BOOL wasDisabled = w->enabled ? FALSE : TRUE;
    bool on = enable != FALSE;
    if (w->enabled == on) return wasDisabled;
    w->enabled = on;
    auto& s = State();
    if (!on && platform::wm::Within(s.capture, hwnd)) s.capture = 0;
    // Only a child gives up the focus here; a disabled top-level window keeps it.
    if (!on && platform::wm::Within(s.focus, hwnd) && w->parent) SetFocus(0);
    SendMessage(hwnd, WM_ENABLE, on, 0);
    // The WM_ENABLE handler may have destroyed the window, so it is looked up again.
    w = Find(hwnd);
    if (!w) return wasDisabled;
    if (platform::wm::IsTopLevel(*w))
        platform::backend::Current().TopLevelEnabled(hwnd, on);
    else
        InvalidateRect(hwnd, nullptr, TRUE);
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
    Window* w = Find(hwnd);
    return w && w->enabled ? TRUE : FALSE;
}
