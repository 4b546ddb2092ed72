// The default window procedure.
#include "platform/backend/backend.h"
#include "platform/core/geometry.h"
#include "platform/core/move_size.h"
#include "platform/core/non_client.h"
#include "platform/core/window_store.h"
#include "platform/gdi.h"
#include "platform/internal/menu_bar.h"
#include "platform/menu.h"
#include "platform/strings.h"

using platform::wm::Find;
using platform::wm::Window;

namespace {

// Alt pressed and released with no key between opens the menu bar.
bool altAlone = false;

LRESULT OnSetText(HWND hwnd, LPARAM lParam) {
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    const char* text = reinterpret_cast<const char*>(lParam);
    if (!text) text = "";
    // A title set again as it was draws nothing.
    if (w->text == text) return TRUE;
    w->text = text;
    // Only a top-level window has a title the backend must show. A child merely stores the text
    // here.
    if (platform::wm::IsTopLevel(*w)) {
        w->titleChanged = true;
        platform::backend::Current().TopLevelTitle(hwnd, w->text.c_str());
    }
    return TRUE;
}

LRESULT OnGetText(HWND hwnd, WPARAM capacity, LPARAM buffer) {
    Window* w = Find(hwnd);
    if (!w || capacity == 0 || !buffer) return 0;
    return static_cast<LRESULT>(platform::CopyText(reinterpret_cast<char*>(buffer), capacity, w->text));
}

// A class may give a system colour index plus one instead of a brush handle, the one being added
// so that index 0 differs from no brush. COLOR_WINDOW + 1 thus becomes the system brush for
// COLOR_WINDOW, while larger values pass through as handles.
HBRUSH ClassBrush(const Window& w) {
    HBRUSH brush = w.windowClass->info.hbrBackground;
    if (brush != 0 && brush <= COLOR_BTNHIGHLIGHT + 1) return GetSysColorBrush(brush - 1);
    return brush;
}

// Returns 1 only when the background was filled. A class without a brush gets 0, which tells the
// sender that erasing is still to be done.
LRESULT OnEraseBackground(HWND hwnd, HDC hdc) {
    Window* w = Find(hwnd);
    if (!w) return 0;
    HBRUSH brush = ClassBrush(*w);
    if (!brush) return 0;
    RECT client = platform::wm::ClientBounds(*w);
    FillRect(hdc, &client, brush);
    return 1;
}

LRESULT OnControlColour(HDC hdc, UINT kind) {
    if (kind == CTLCOLOR_SCROLLBAR) return GetSysColorBrush(COLOR_SCROLLBAR);
    SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(hdc, GetSysColor(COLOR_WINDOW));
    return GetSysColorBrush(COLOR_WINDOW);
}

// The parent is asked first, and its own default handling asks its parent in turn, so an outer
// window can decide the cursor before an inner one. TRUE from a parent ends the search.
LRESULT OnSetCursor(HWND hwnd, WPARAM over, LPARAM lParam) {
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    if (w->parent && SendMessage(w->parent, WM_SETCURSOR, over, lParam)) return TRUE;
    // A parent leaves the cursor over a child to the child.
    if (static_cast<HWND>(over) != hwnd) return FALSE;
    // The parent's handler ran in between and may have destroyed this window, so the earlier
    // pointer cannot be used.
    w = Find(hwnd);
    if (!w) return FALSE;
    // Hit codes can be negative, as HTERROR is, so the low word is read as signed.
    int hit = static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam)));
    if (hit == HTCLIENT) {
        HCURSOR cursor = w->windowClass->info.hCursor;
        // With no class cursor the choice is left open, and FALSE reports that nothing was set.
        if (!cursor) return FALSE;
        SetCursor(cursor);
        return TRUE;
    }
    if (hit == HTERROR && HIWORD(static_cast<std::uintptr_t>(lParam)) == WM_LBUTTONDOWN) MessageBeep(0);
    SetCursor(LoadCursor(0, IDC_ARROW));
    return TRUE;
}

LRESULT OnSysCommand(HWND hwnd, WPARAM command, LPARAM lParam) {
    // From the mouse, the point it grabbed the frame at, on the screen.
    POINT grabbed{static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam))),
                  static_cast<short>(HIWORD(static_cast<std::uintptr_t>(lParam)))};
    // The low four bits carry the grabbed part and are masked off to find the command: SC_MOVE |
    // HTCAPTION, 0xF012, is matched as 0xF010.
    switch (command & 0xFFF0) {
        case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); return 0;
        case SC_MAXIMIZE: ShowWindow(hwnd, SW_SHOWMAXIMIZED); return 0;
        case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); return 0;
        case SC_CLOSE: SendMessage(hwnd, WM_CLOSE, 0, 0); return 0;
        // The low bits tell what the mouse grabbed: 2 the caption, 1 to 8 an edge of the frame.
        case SC_MOVE:
            // A maximized window cannot be moved. Low bits of 0 mean the mouse grabbed nothing,
            // and the tracker is then given 0 as the hit code.
            if (!IsZoomed(hwnd))
                platform::wm::TrackMoveSize(hwnd, false, (command & 0xF) ? HTCAPTION : 0, grabbed);
            return 0;
        case SC_SIZE:
            if (!IsZoomed(hwnd) && !IsIconic(hwnd)) {
                // Turns 1 to 8 back into a hit code, undoing the sum in OnNonClientButton. HTRIGHT
                // is 11 and HTLEFT 10, so it travels as 2 and returns as 10 + 2 - 1 = 11.
                int edge = (command & 0xF) ? HTLEFT + static_cast<int>(command & 0xF) - 1 : 0;
                platform::wm::TrackMoveSize(hwnd, true, edge, grabbed);
            }
            return 0;
        case SC_KEYMENU: {
            HMENU menu = GetMenu(hwnd);
            auto character = static_cast<UINT>(lParam & 0xFF);
            // Alt+Space opens the system menu, which windows without a menu bar have too.
            if ((menu || character == ' ') && platform::menubar::TrackKeyboard(hwnd, menu, character))
                return 0;
            // A typed character that opened no menu gets a beep. F10 and Alt alone send character
            // 0 and stay silent.
            if (character != 0) MessageBeep(0);
            return 0;
        }
        default: return 0;
    }
}

// Most clicks on the frame become WM_SYSCOMMAND messages sent to the window itself, so its own
// procedure can intercept them before OnSysCommand acts. The position arrives in screen
// coordinates, signed because a point may lie left of or above the origin.
LRESULT OnNonClientButton(HWND hwnd, UINT message, WPARAM hit, LPARAM lParam) {
    Window* w = Find(hwnd);
    if (!w) return 0;
    POINT p{static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam))),
            static_cast<short>(HIWORD(static_cast<std::uintptr_t>(lParam)))};
    RECT r = platform::wm::WindowRectOnScreen(*w);
    // The menu bar is given the point relative to the window's top left corner.
    POINT inWindow{p.x - r.left, p.y - r.top};
    switch (static_cast<int>(hit)) {
        case HTMENU: platform::menubar::Track(hwnd, GetMenu(hwnd), inWindow); return 0;
        case HTMINBUTTON: return SendMessage(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, lParam);
        case HTMAXBUTTON:
            return SendMessage(hwnd, WM_SYSCOMMAND, w->maximized ? SC_RESTORE : SC_MAXIMIZE, lParam);
        case HTSYSMENU:
            if (message == WM_NCLBUTTONDBLCLK) return SendMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, lParam);
            // A click on the system-menu box opens the system menu, as Alt+Space does.
            return SendMessage(hwnd, WM_SYSCOMMAND, SC_KEYMENU, ' ');
        case HTCAPTION:
            // A double click restores an icon, and maximizes or restores a window.
            if (w->minimized && message == WM_NCLBUTTONDBLCLK)
                return SendMessage(hwnd, WM_SYSCOMMAND, SC_RESTORE, lParam);
            if (message == WM_NCLBUTTONDBLCLK && (w->style & WS_MAXIMIZEBOX))
                return SendMessage(hwnd, WM_SYSCOMMAND, w->maximized ? SC_RESTORE : SC_MAXIMIZE, lParam);
            // The press starts a move, but a maximized window stays put. HTCAPTION is 2, so it
            // fits into the command's low bits.
            if (message == WM_NCLBUTTONDOWN && !w->maximized)
                return SendMessage(hwnd, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, lParam);
            return 0;
        case HTLEFT:
        case HTRIGHT:
        case HTTOP:
        case HTTOPLEFT:
        case HTTOPRIGHT:
        case HTBOTTOM:
        case HTBOTTOMLEFT:
        case HTBOTTOMRIGHT:
            // Only the press starts sizing; a double click on an edge does nothing.
            if (message != WM_NCLBUTTONDOWN) return 0;
            return SendMessage(hwnd, WM_SYSCOMMAND, SC_SIZE | static_cast<UINT>(hit - HTLEFT + 1), lParam);
        default: return 0;
    }
}

// System keys typed in a child open the menu of its top-level window.
LRESULT OnSysKey(HWND hwnd, UINT message, WPARAM key, LPARAM lParam) {
    HWND top = platform::wm::TopLevelOf(hwnd);
    // Bit 29 of a key message's lParam is set while Alt is held.
    bool alt = (static_cast<std::uintptr_t>(lParam) & (1u << 29)) != 0;
    if (message == WM_SYSKEYDOWN) {
        // Every system key press rewrites the flag: Alt sets it, repeats of Alt keep it, and
        // another key clears it. After Alt+F the release of Alt therefore opens nothing.
        altAlone = key == VK_MENU;
        // Posted rather than sent, so the window is not closed while this key message is still
        // being handled.
        if (key == VK_F4 && alt) return PostMessage(top, WM_SYSCOMMAND, SC_CLOSE, 0);
        if (key == VK_F10) return SendMessage(top, WM_SYSCOMMAND, SC_KEYMENU, 0);
        return 0;
    }
    if (message == WM_SYSKEYUP) {
        bool open = key == VK_MENU && altAlone;
        // Cleared on any release, so one press of Alt opens the menu at most once.
        altAlone = false;
        if (open) return SendMessage(top, WM_SYSCOMMAND, SC_KEYMENU, 0);
        return 0;
    }
    // WM_SYSCHAR
    if (key == '\r') return 0;
    return SendMessage(top, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(key));
}

// Nothing is drawn, but the BeginPaint and EndPaint pair is still needed: it validates the update
// region, without which WM_PAINT would be asked for again.
LRESULT OnPaint(HWND hwnd) {
    PAINTSTRUCT ps;
    BeginPaint(hwnd, &ps);
    EndPaint(hwnd, &ps);
    return 0;
}

}  // namespace

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        // TRUE lets the creation of the window go on; FALSE would refuse it.
        case WM_NCCREATE: return TRUE;
        case WM_CLOSE: DestroyWindow(hwnd); return 0;
        case WM_SYSCOMMAND: return OnSysCommand(hwnd, wParam, lParam);
        case WM_SETTEXT: return OnSetText(hwnd, lParam);
        case WM_GETTEXT: return OnGetText(hwnd, wParam, lParam);
        case WM_GETTEXTLENGTH: {
            Window* w = Find(hwnd);
            // The length leaves out the terminating zero, so a buffer for WM_GETTEXT needs one
            // byte more.
            return w ? static_cast<LRESULT>(w->text.size()) : 0;
        }
        case WM_PAINT: return OnPaint(hwnd);
        case WM_NCPAINT: platform::wm::PaintFrame(hwnd); return 0;
        case WM_ERASEBKGND: return OnEraseBackground(hwnd, static_cast<HDC>(wParam));
        case WM_CTLCOLOR:
            return OnControlColour(static_cast<HDC>(wParam), HIWORD(static_cast<std::uintptr_t>(lParam)));
        case WM_NCHITTEST: {
            Window* w = Find(hwnd);
            if (!w) return HTNOWHERE;
            RECT r = platform::wm::WindowRectOnScreen(*w);
            // The message carries screen coordinates; the frame test wants them relative to the
            // window.
            POINT p{static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam))) - r.left,
                    static_cast<short>(HIWORD(static_cast<std::uintptr_t>(lParam))) - r.top};
            return platform::wm::HitTestFrame(*w, p);
        }
        case WM_NCLBUTTONDOWN:
        case WM_NCLBUTTONDBLCLK: return OnNonClientButton(hwnd, msg, wParam, lParam);
        case WM_SETCURSOR: return OnSetCursor(hwnd, wParam, lParam);
        case WM_ACTIVATE:
            // A window being activated takes the focus unless it or one of its children already
            // has it. A minimized window does not take it.
            if (LOWORD(wParam) != WA_INACTIVE && !IsIconic(hwnd)) {
                HWND focus = GetFocus();
                if (focus != hwnd && !IsChild(hwnd, focus)) SetFocus(hwnd);
            }
            return 0;
        case WM_SYSKEYDOWN:
        case WM_SYSKEYUP:
        case WM_SYSCHAR: return OnSysKey(hwnd, msg, wParam, lParam);
        case WM_MOUSEWHEEL: {
            Window* w = Find(hwnd);
            // An unhandled wheel message climbs from parent to parent until a procedure handles it
            // or a window without a parent is reached.
            return w && w->parent ? SendMessage(w->parent, msg, wParam, lParam) : 0;
        }
        default: return 0;
    }
}
