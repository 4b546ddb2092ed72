// Input routing: backend and driver events become messages. Mouse input goes to the window under
// the point (or the capture), after WM_SETCURSOR; keys go to the focus window.
#include "platform/internal/input.h"

#include <deque>

#include "platform/backend/backend.h"
#include "platform/core/focus.h"
#include "platform/core/geometry.h"
#include "platform/core/input_queue.h"
#include "platform/core/non_client.h"
#include "platform/core/painting.h"
#include "platform/core/window_store.h"
#include "platform/internal/draw_target.h"

namespace platform::wm {
namespace {

using backend::InputEvent;

std::deque<InputEvent>& Queued() {
    static std::deque<InputEvent> queued;
    return queued;
}

LPARAM PackPoint(int x, int y) {
    return MAKELPARAM(static_cast<WORD>(static_cast<short>(x)), static_cast<WORD>(static_cast<short>(y)));
}

WPARAM MouseKeys(const InputEvent& e) {
    WPARAM keys = 0;
    if (GetKeyState(VK_LBUTTON) < 0) keys |= MK_LBUTTON;
    if (GetKeyState(0x02) < 0) keys |= MK_RBUTTON;
    if (e.shift) keys |= MK_SHIFT;
    if (e.control) keys |= MK_CONTROL;
    return keys;
}

void NoteModifiers(const InputEvent& e) {
    SetKeyDown(VK_SHIFT, e.shift);
    SetKeyDown(VK_CONTROL, e.control);
    SetKeyDown(VK_MENU, e.alt);
}

// The deepest visible window at a point of the top-level window's client area; windows that
// answer HTTRANSPARENT let the point through to their parent.
// The topmost visible child under the point; a child answering HTTRANSPARENT (a group box) lets
// the mouse through to the siblings below it.
HWND VisibleChildAt(HWND parent, POINT screen) {
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT r;
        if (!IsWindowVisible(child) || !GetWindowRect(child, &r) || !PtInRect(&r, screen)) continue;
        if (SendMessage(child, WM_NCHITTEST, 0, PackPoint(screen.x, screen.y)) == HTTRANSPARENT) continue;
        return child;
    }
    return 0;
}

HWND ChildAt(HWND top, POINT screen) {
    HWND found = top;
    for (;;) {
        if (!Find(found)) return top;
        HWND child = VisibleChildAt(found, screen);
        if (!child) return found;
        found = child;
    }
}

// The window asked for the cursor: the window itself, or its nearest enabled ancestor.
HWND CursorWindow(HWND hwnd) {
    while (hwnd && !IsReallyEnabled(hwnd)) {
        Window* w = Find(hwnd);
        if (!w || !w->parent) return 0;
        hwnd = w->parent;
    }
    return hwnd;
}

UINT ButtonMessage(const InputEvent& e, const Window& target) {
    bool left = e.button != 3;
    if (e.kind == InputEvent::Kind::MouseUp) return left ? WM_LBUTTONUP : WM_RBUTTONUP;
    bool dblclks = (target.windowClass->info.style & CS_DBLCLKS) != 0;
    if (left) return e.clicks >= 2 && dblclks ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN;
    return WM_RBUTTONDOWN;
}

// A click activates its top-level window unless that window declines, as a drop-down list does:
// the dialog that opened it must stay active for the choice to reach it.
bool TakesActivation(HWND top, int hit) {
    LRESULT answer =
        SendMessage(top, WM_MOUSEACTIVATE, top, MAKELPARAM(static_cast<WORD>(hit), WM_LBUTTONDOWN));
    return answer != MA_NOACTIVATE && answer != MA_NOACTIVATEANDEAT;
}

void RouteMouse(const InputEvent& e) {
    Window* top = Find(e.window);
    if (!top || !IsTopLevel(*top)) return;
    POINT screen{top->rect.left + e.x, top->rect.top + e.y};
    NoteCursorPos(screen);
    if (e.kind == InputEvent::Kind::MouseDown || e.kind == InputEvent::Kind::MouseUp)
        SetKeyDown(e.button == 3 ? 0x02 : VK_LBUTTON, e.kind == InputEvent::Kind::MouseDown);
    NoteModifiers(e);
    bool down = e.kind == InputEvent::Kind::MouseDown;
    UINT mouseMessage =
        e.kind == InputEvent::Kind::MouseMove ? WM_MOUSEMOVE : (down ? WM_LBUTTONDOWN : WM_LBUTTONUP);

    HWND target = GetCapture();
    int hit = HTCLIENT;
    if (!target) {
        hit = static_cast<int>(SendMessage(e.window, WM_NCHITTEST, 0, PackPoint(screen.x, screen.y)));
        target = hit == HTCLIENT ? ChildAt(e.window, screen) : e.window;
        if (!Find(target)) return;
        if (target != e.window) hit = HTCLIENT;
        if (HWND asked = CursorWindow(target)) {
            SendMessage(asked, WM_SETCURSOR, asked,
                        MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(mouseMessage)));
        } else {
            SetCursor(LoadCursor(0, IDC_ARROW));
        }
    }
    if (!IsReallyEnabled(target)) return;
    Window* t = Find(target);
    if (!t) return;
    if (down && GetActiveWindow() != e.window && TakesActivation(e.window, hit)) SetActiveWindow(e.window);

    if (e.kind == InputEvent::Kind::MouseWheel) {
        // To the window under the mouse; the default handling hands it on to the parent.
        PostMessage(target, WM_MOUSEWHEEL,
                    MAKELPARAM(static_cast<WORD>(MouseKeys(e)), static_cast<WORD>(e.wheel * 120)),
                    PackPoint(screen.x, screen.y));
        return;
    }
    if (hit != HTCLIENT) {
        if (e.kind == InputEvent::Kind::MouseMove) {
            PostMessage(target, WM_NCMOUSEMOVE, static_cast<WPARAM>(hit), PackPoint(screen.x, screen.y));
        } else if (down && e.button != 3) {
            PostMessage(target, e.clicks >= 2 ? WM_NCLBUTTONDBLCLK : WM_NCLBUTTONDOWN,
                        static_cast<WPARAM>(hit), PackPoint(screen.x, screen.y));
        } else if (e.button != 3) {
            PostMessage(target, WM_NCLBUTTONUP, static_cast<WPARAM>(hit), PackPoint(screen.x, screen.y));
        }
        return;
    }
    POINT client = screen;
    ScreenToClient(target, &client);
    UINT message = e.kind == InputEvent::Kind::MouseMove ? WM_MOUSEMOVE : ButtonMessage(e, *t);
    PostMessage(target, message, MouseKeys(e), PackPoint(client.x, client.y));
}

// Keys that type text bring it in Text events, as a desktop's text input does; the characters of
// the others (Enter, Tab, Esc, Backspace, Ctrl+letter, anything with Alt) come from the key.
char CharacterWithoutText(const InputEvent& e) {
    if (e.alt) return e.control ? 0 : CharacterForKey(e.virtualKey, false, false);
    if (e.control) return CharacterForKey(e.virtualKey, e.shift, true);
    switch (e.virtualKey) {
        case VK_RETURN:
        case VK_TAB:
        case VK_ESCAPE:
        case VK_BACK: return CharacterForKey(e.virtualKey, e.shift, false);
        default: return 0;
    }
}

HWND KeyTarget() {
    HWND target = GetFocus();
    if (!target) target = GetActiveWindow();
    return target && IsReallyEnabled(target) ? target : 0;
}

void RouteKey(const InputEvent& e) {
    bool down = e.kind == InputEvent::Kind::KeyDown;
    NoteModifiers(e);
    SetKeyDown(e.virtualKey, down);
    HWND target = KeyTarget();
    if (!target) return;
    // Alt makes system keys, and so does F10, which opens the menu bar.
    bool system = e.alt || e.virtualKey == VK_F10 || e.virtualKey == VK_MENU;
    UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    unsigned character = static_cast<unsigned char>(e.text[0]);
    if (character == 0 && down) character = static_cast<unsigned char>(CharacterWithoutText(e));
    std::uintptr_t lParam = 1 | (static_cast<std::uintptr_t>(character & 0xFF) << 16);
    if (e.alt) lParam |= 1u << 29;
    if (!down) lParam |= (1u << 30) | (1u << 31);
    PostMessage(target, message, e.virtualKey, static_cast<LPARAM>(lParam));
}

void RouteText(const InputEvent& e) {
    HWND target = KeyTarget();
    if (!target) return;
    for (const char* c = e.text; *c && c < e.text + sizeof e.text; ++c)
        PostMessage(target, e.alt ? WM_SYSCHAR : WM_CHAR, static_cast<unsigned char>(*c),
                    e.alt ? (1 << 29) | 1 : 1);
}

void Route(const InputEvent& e) {
    switch (e.kind) {
        case InputEvent::Kind::MouseMove:
        case InputEvent::Kind::MouseDown:
        case InputEvent::Kind::MouseUp:
        case InputEvent::Kind::MouseWheel: RouteMouse(e); break;
        case InputEvent::Kind::KeyDown:
        case InputEvent::Kind::KeyUp: RouteKey(e); break;
        case InputEvent::Kind::Text: RouteText(e); break;
        case InputEvent::Kind::CloseRequest:
            if (IsWindowEnabled(e.window)) PostMessage(e.window, WM_SYSCOMMAND, SC_CLOSE, 0);
            break;
        case InputEvent::Kind::FocusGained:
            if (HWND target = ActivationTarget(e.window)) {
                // The desktop focused the disabled owner of the dialog that is still active here:
                // the desktop's focus goes back to the dialog, so that the keys typed next reach it.
                if (target != e.window && GetActiveWindow() == target)
                    backend::Current().TopLevelActivated(target);
                else
                    SetActiveWindow(target);
            }
            break;
        case InputEvent::Kind::FocusLost: break;
        case InputEvent::Kind::Exposed: NoteDrawn(e.window); break;
        // The desktop's buttons are the system commands of a window (as the caption's are), so the
        // program sees WM_SYSCOMMAND first and then WM_SIZE with the new size type.
        case InputEvent::Kind::Minimized:
            if (!IsIconic(e.window)) SendMessage(e.window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
            break;
        case InputEvent::Kind::Maximized:
            if (!IsZoomed(e.window)) SendMessage(e.window, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
            break;
        case InputEvent::Kind::Restored:
            if (IsIconic(e.window) || IsZoomed(e.window)) SendMessage(e.window, WM_SYSCOMMAND, SC_RESTORE, 0);
            break;
        case InputEvent::Kind::Moved:
        case InputEvent::Kind::Resized: {
            Window* w = Find(e.window);
            if (!w || w->minimized) break;
            RECT r = w->rect;
            if (e.kind == InputEvent::Kind::Moved)
                OffsetRect(&r, e.x - r.left, e.y - r.top);
            else
                r = RECT{r.left, r.top, r.left + e.x, r.top + e.y};
            PlaceWindow(e.window, r, true, w->maximized ? SIZE_MAXIMIZED : SIZE_RESTORED);
            break;
        }
    }
}

}  // namespace

bool PumpInput() {
    InputEvent e;
    if (!Queued().empty()) {
        e = Queued().front();
        Queued().pop_front();
    } else if (!backend::Current().NextEvent(&e)) {
        return false;
    }
    Route(e);
    return true;
}

bool QueuedInputPending() {
    return !Queued().empty();
}

void QueueInput(const backend::InputEvent& event) {
    Queued().push_back(event);
}

}  // namespace platform::wm
