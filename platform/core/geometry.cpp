// Window rectangles and coordinates; moving, sizing, showing, minimizing and maximizing.
#include "platform/core/geometry.h"

#include <algorithm>

#include "platform/backend/backend.h"
#include "platform/core/focus.h"
#include "platform/core/non_client.h"
#include "platform/core/painting.h"

namespace platform::wm {

// Climbs the parent chain by calling ClientOriginInTop on the parent, which calls back here, until
// a window without a parent ends it at 0,0: a surface starts at its own window's corner. A child
// at left 10 in a top-level window whose client area starts at 4 gives 14.
POINT WindowOriginInTop(const Window& w) {
    if (!w.parent) return POINT{0, 0};
    const Window* parent = Find(w.parent);
    if (!parent) return POINT{0, 0};
    POINT o = ClientOriginInTop(*parent);
    return POINT{o.x + w.rect.left, o.y + w.rect.top};
}

POINT ClientOriginInTop(const Window& w) {
    POINT o = WindowOriginInTop(w);
    return POINT{o.x + w.client.left, o.y + w.client.top};
}

// The offset within the surface is added to the top-level window's place on the screen; only the
// size comes from the window's own rectangle. With the top-level window at left 100, an offset of
// 14 and a width of 50, the result runs from 114 to 164.
RECT WindowRectOnScreen(const Window& w) {
    const Window* top = Find(TopLevelOf(w.handle));
    POINT o = WindowOriginInTop(w);
    int x = (top ? top->rect.left : 0) + o.x;
    int y = (top ? top->rect.top : 0) + o.y;
    return RECT{x, y, x + (w.rect.right - w.rect.left), y + (w.rect.bottom - w.rect.top)};
}

POINT ClientOriginOnScreen(const Window& w) {
    RECT r = WindowRectOnScreen(w);
    return POINT{r.left + w.client.left, r.top + w.client.top};
}

RECT ClientBounds(const Window& w) {
    return RECT{0, 0, w.client.right - w.client.left, w.client.bottom - w.client.top};
}

// The new rectangle and layout are stored before anything is sent, so handlers of WM_MOVE and
// WM_SIZE already read the final geometry. Calling it with the present rectangle and SIZE_RESTORED
// sends nothing unless the client size changed.
void PlaceWindow(HWND hwnd, RECT rect, bool repaint, UINT sizeType) {
    Window* w = Find(hwnd);
    if (!w) return;
    // An inverted rectangle collapses to zero size at its left or top edge: left 50 and right 40
    // become 50 and 50.
    rect.right = std::max(rect.right, rect.left);
    rect.bottom = std::max(rect.bottom, rect.top);
    RECT old = w->rect;
    RECT oldClient = w->client;
    w->rect = rect;
    LayoutNonClient(*w);
    bool moved = old.left != rect.left || old.top != rect.top;
    bool sized = (old.right - old.left) != (rect.right - rect.left) ||
                 (old.bottom - old.top) != (rect.bottom - rect.top);
    // Compared apart from the outer size, because a new layout can change the client area while
    // the window's rectangle stays the same.
    bool clientSized = (oldClient.right - oldClient.left) != (w->client.right - w->client.left) ||
                       (oldClient.bottom - oldClient.top) != (w->client.bottom - w->client.top);
    if (IsTopLevel(*w)) {
        // A move alone leaves the surface as it is, since what is drawn there is relative to the
        // window's own corner.
        if (sized) ResizeSurface(*w);
        if (moved || sized) backend::Current().TopLevelMoved(hwnd, rect);
        if (sized || clientSized) InvalidateWholeWindow(hwnd);
    } else if (moved || sized || clientSized) {
        // A child is drawn in its parent's surface: both places need painting again.
        if (w->visible && repaint) InvalidateParentArea(w->parent, old);
        InvalidateWholeWindow(hwnd);
    }
    w = Find(hwnd);
    if (!w) return;
    // WM_MOVE reports the client area's corner, not the window's: on the screen for a top-level
    // window, in the parent's client coordinates for a child. A child at left 10 with client left
    // 2 reports 12.
    POINT origin = IsTopLevel(*w) ? ClientOriginOnScreen(*w)
                                  : POINT{w->rect.left + w->client.left, w->rect.top + w->client.top};
    int clientWidth = w->client.right - w->client.left;
    int clientHeight = w->client.bottom - w->client.top;
    if (moved)
        SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(origin.x), static_cast<WORD>(origin.y)));
    // Any type but SIZE_RESTORED is sent even when no size changed, so that a window maximized in
    // place still learns of its new state.
    if (sized || clientSized || sizeType != SIZE_RESTORED)
        SendMessage(hwnd, WM_SIZE, sizeType,
                    MAKELPARAM(static_cast<WORD>(clientWidth), static_cast<WORD>(clientHeight)));
}

}  // namespace platform::wm

using platform::wm::Find;
using platform::wm::Window;

namespace {

// WM_SHOWWINDOW goes out while the flag still has its old value, and not at all when nothing would
// change.
void SetVisible(HWND hwnd, bool visible) {
    Window* w = Find(hwnd);
    if (!w || w->visible == visible) return;
    SendMessage(hwnd, WM_SHOWWINDOW, visible, 0);
    // The handler may have destroyed the window, so the earlier pointer can't be used any more.
    w = Find(hwnd);
    if (!w) return;
    w->visible = visible;
    if (platform::wm::IsTopLevel(*w)) {
        platform::backend::Current().TopLevelShown(hwnd, visible);
        if (visible)
            platform::wm::InvalidateWholeWindow(hwnd);
        else
            platform::wm::TopLevelHidden(hwnd);
        return;
    }
    if (visible)
        platform::wm::InvalidateWholeWindow(hwnd);
    else
        platform::wm::InvalidateParentArea(w->parent, w->rect);
    // Comes last, when the flag is already cleared, so that the focus bookkeeping finds the child
    // hidden.
    if (!visible) platform::wm::ChildHidden(hwnd);
}

// One slot at the lower left, shared by all icons. With a 32 pixel icon on a screen 768 high it is
// 8, 712, 40, 744.
RECT IconSlot() {
    int icon = GetSystemMetrics(SM_CXICON);
    int bottom = GetSystemMetrics(SM_CYSCREEN);
    return RECT{8, bottom - icon - 24, 8 + icon, bottom - 24};
}

// A frame of 4 on an 800 by 600 screen gives -4, -4, 804, 604.
RECT MaximizedRect(const Window& w) {
    RECT r{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    // The frame lies beyond the screen's edges, as on Windows 3.1.
    int frame = platform::wm::LayoutFrame(w).frame;
    InflateRect(&r, frame, frame);
    return r;
}

void Minimize(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w || w->minimized || !platform::wm::IsTopLevel(*w)) return;
    // A maximized window saved its normal rectangle when it was maximized; saving again here would
    // replace it with the full-screen one.
    if (!w->maximized) w->restoreRect = w->rect;
    w->restoreMaximized = w->maximized;
    w->minimized = true;
    w->maximized = false;
    platform::backend::Current().TopLevelMinimized(hwnd, true);
    platform::wm::PlaceWindow(hwnd, IconSlot(), true, SIZE_MINIMIZED);
}

void Maximize(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w || w->maximized || !platform::wm::IsTopLevel(*w)) return;
    // Read before the flag is cleared: it decides below whether the backend must end the icon
    // state and which rectangle is used.
    bool wasMinimized = w->minimized;
    // From the normal state only: an icon already keeps the normal rectangle.
    if (!w->minimized) w->restoreRect = w->rect;
    w->minimized = false;
    w->maximized = true;
    platform::backend::Backend& backend = platform::backend::Current();
    if (wasMinimized) backend.TopLevelMinimized(hwnd, false);
    if (backend.DesktopMaximizes(hwnd)) {
        // The desktop sizes it to its work area and reports the rectangle; until then it keeps its own.
        backend.TopLevelMaximized(hwnd, true);
        // Coming from an icon, the current rectangle is the icon slot, so the saved normal one is
        // used instead.
        platform::wm::PlaceWindow(hwnd, wasMinimized ? w->restoreRect : w->rect, true, SIZE_MAXIMIZED);
        return;
    }
    platform::wm::PlaceWindow(hwnd, MaximizedRect(*w), true, SIZE_MAXIMIZED);
}

// Undoes one step at a time: a window maximized and then minimized comes back maximized, and a
// second call brings the normal rectangle.
void Restore(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w || (!w->minimized && !w->maximized)) return;
    if (w->minimized) {
        if (w->restoreMaximized) {
            // The minimized flag must still be set here: Maximize relies on it to keep the icon
            // slot out of restoreRect and to tell the backend that the icon state ends.
            Maximize(hwnd);
            return;
        }
        w->minimized = false;
        platform::backend::Current().TopLevelMinimized(hwnd, false);
    }
    w->maximized = false;
    platform::backend::Current().TopLevelMaximized(hwnd, false);
    platform::wm::PlaceWindow(hwnd, w->restoreRect, true, SIZE_RESTORED);
}

}  // namespace

// The result is the visibility before the call, not success. Showing comes before the change of
// state, so WM_SHOWWINDOW precedes WM_SIZE. Only top-level windows are activated.
BOOL ShowWindow(HWND hwnd, int command) {
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    BOOL wasVisible = w->visible ? TRUE : FALSE;
    bool top = platform::wm::IsTopLevel(*w);
    bool activate = top;
    switch (command) {
        case SW_HIDE: SetVisible(hwnd, false); return wasVisible;
        case SW_MINIMIZE:
        case SW_SHOWMINNOACTIVE: activate = false; [[fallthrough]];
        case SW_SHOWMINIMIZED:
            SetVisible(hwnd, true);
            Minimize(hwnd);
            break;
        case SW_SHOWMAXIMIZED:
            SetVisible(hwnd, true);
            Maximize(hwnd);
            break;
        case SW_RESTORE:
        case SW_SHOWNORMAL:
            SetVisible(hwnd, true);
            Restore(hwnd);
            break;
        case SW_SHOWNOACTIVATE:
        case SW_SHOWNA: activate = false; [[fallthrough]];
        // Other commands, SW_SHOW among them, leave a minimized or maximized state as it is.
        default: SetVisible(hwnd, true); break;
    }
    // The messages sent above may have destroyed the window.
    if (activate && IsWindow(hwnd)) SetActiveWindow(hwnd);
    return wasVisible;
}

BOOL IsWindowVisible(HWND hwnd) {
    return platform::wm::IsReallyVisible(hwnd) ? TRUE : FALSE;
}

BOOL IsIconic(HWND hwnd) {
    Window* w = Find(hwnd);
    return w && w->minimized ? TRUE : FALSE;
}

BOOL IsZoomed(HWND hwnd) {
    Window* w = Find(hwnd);
    return w && w->maximized ? TRUE : FALSE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    // The current state is passed on, so moving a maximized window reports SIZE_MAXIMIZED rather
    // than making it look restored.
    UINT sizeType = w->maximized ? SIZE_MAXIMIZED : (w->minimized ? SIZE_MINIMIZED : SIZE_RESTORED);
    if (sizeType == SIZE_MINIMIZED) {
        // An icon keeps its place; the move is what the restored window will have.
        w->restoreRect = RECT{x, y, x + std::max(0, width), y + std::max(0, height)};
        return TRUE;
    }
    platform::wm::PlaceWindow(hwnd, RECT{x, y, x + std::max(0, width), y + std::max(0, height)},
                              repaint != FALSE, sizeType);
    return TRUE;
}

// The steps run in a fixed order: stacking, hiding, moving and sizing, showing. A window to be
// hidden is gone before it moves, and one to be shown appears at its final place.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    if (!(flags & SWP_NOZORDER)) {
        std::vector<HWND>& siblings = w->parent ? Find(w->parent)->children : platform::wm::TopLevels();
        // The front of the list is the top of the stack. Taking the window out first keeps it from
        // being listed twice: with A, B, C, placing C after A gives A, C, B, while an insertAfter
        // of 0 puts C first.
        siblings.erase(std::remove(siblings.begin(), siblings.end(), hwnd), siblings.end());
        auto at = std::find(siblings.begin(), siblings.end(), insertAfter);
        siblings.insert(insertAfter == 0 || at == siblings.end() ? siblings.begin() : at + 1, hwnd);
        if (w->parent) platform::wm::InvalidateWholeWindow(hwnd);
    }
    if (flags & SWP_HIDEWINDOW) ShowWindow(hwnd, SW_HIDE);
    w = Find(hwnd);
    if (!w) return FALSE;
    RECT r = w->rect;
    // Moving keeps the size, and the new size is then measured from the moved corner: 10 to 60
    // moved to 20 becomes 20 to 70, and a width of 30 makes it 20 to 50.
    if (!(flags & SWP_NOMOVE)) OffsetRect(&r, x - r.left, y - r.top);
    if (!(flags & SWP_NOSIZE)) {
        r.right = r.left + std::max(0, cx);
        r.bottom = r.top + std::max(0, cy);
    }
    if (!EqualRect(&r, &w->rect))
        MoveWindow(hwnd, r.left, r.top, r.right - r.left, r.bottom - r.top, !(flags & SWP_NOREDRAW));
    if (flags & SWP_SHOWWINDOW) ShowWindow(hwnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    return TRUE;
}

// Changes the stacking only; a caller that also wants activation, such as the second-start code,
// calls SetActiveWindow itself.
BOOL BringWindowToTop(HWND hwnd) {
    return SetWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
    if (!rect) return FALSE;
    if (hwnd == GetDesktopWindow())
        return SetRect(rect, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    *rect = platform::wm::WindowRectOnScreen(*w);
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
    if (!rect) return FALSE;
    if (hwnd == GetDesktopWindow())
        return SetRect(rect, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    *rect = platform::wm::ClientBounds(*w);
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, POINT* p) {
    Window* w = Find(hwnd);
    // For the desktop, client and screen coordinates are the same, so the point stays as it is and
    // the call succeeds.
    if (!w || !p) return hwnd == GetDesktopWindow();
    POINT o = platform::wm::ClientOriginOnScreen(*w);
    p->x += o.x;
    p->y += o.y;
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* p) {
    Window* w = Find(hwnd);
    if (!w || !p) return hwnd == GetDesktopWindow();
    POINT o = platform::wm::ClientOriginOnScreen(*w);
    p->x -= o.x;
    p->y -= o.y;
    return TRUE;
}

// Returns the parent itself when no child is hit, and 0 outside its client area. Children are
// tried from the front, so the topmost wins where they overlap; disabled ones count too.
HWND ChildWindowFromPoint(HWND parent, POINT clientPoint) {
    Window* w = Find(parent);
    if (!w) return 0;
    RECT bounds = platform::wm::ClientBounds(*w);
    if (!PtInRect(&bounds, clientPoint)) return 0;
    for (HWND child : w->children) {
        Window* c = Find(child);
        if (c && c->visible && PtInRect(&c->rect, clientPoint)) return child;
    }
    return parent;
}

// Goes down one level per turn, converting the screen point afresh for each window. It sends no
// WM_NCHITTEST, so unlike the mouse routing it doesn't look through children that answer
// HTTRANSPARENT.
HWND WindowFromPoint(POINT screenPoint) {
    for (HWND top : platform::wm::TopLevels()) {
        Window* t = Find(top);
        if (!t || !t->visible || !PtInRect(&t->rect, screenPoint)) continue;
        HWND found = top;
        for (;;) {
            Window* f = Find(found);
            POINT p = screenPoint;
            ScreenToClient(found, &p);
            HWND child = ChildWindowFromPoint(found, p);
            // 0 means the point lies on the frame, the window itself that no child is there; both
            // end the descent.
            if (!child || child == found || !f) break;
            found = child;
        }
        return found;
    }
    return 0;
}

// Lays out a 1000 by 1000 probe window and takes its margins. If the probe's client area is 4, 24,
// 996, 996, then 0, 0, 200, 100 grows to -4, -24, 204, 104.
BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL hasMenu) {
    if (!rect) return FALSE;
    Window probe;
    probe.style = style & ~WS_CHILD;
    probe.rect = RECT{0, 0, 1000, 1000};
    platform::wm::FrameLayout f = platform::wm::LayoutFrame(probe);
    int top = f.client.top;
    // The probe has no menu, so the menu bar's height is added by hand.
    if (hasMenu) top += GetSystemMetrics(SM_CYMENU);
    rect->left -= f.client.left;
    rect->top -= top;
    rect->right += 1000 - f.client.right;
    rect->bottom += 1000 - f.client.bottom;
    return TRUE;
}
