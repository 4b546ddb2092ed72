// CreateWindow and DestroyWindow.
#include <algorithm>

#include "platform/backend/backend.h"
#include "platform/core/caret.h"
#include "platform/core/focus.h"
#include "platform/core/geometry.h"
#include "platform/core/message_queue.h"
#include "platform/core/non_client.h"
#include "platform/core/painting.h"
#include "platform/core/timers.h"
#include "platform/core/window_store.h"
#include "platform/menu.h"

using platform::wm::Find;
using platform::wm::Window;

namespace {

// These bits are masked out of Window::style. The enabled and visible fields hold two of the
// states, and CreateWindow reads the show state from its own style argument.
constexpr DWORD kStateStyles = WS_VISIBLE | WS_DISABLED | WS_MINIMIZE | WS_MAXIMIZE;

// Windows 3.1 cascades default positions down and to the right.
RECT DefaultRect(int x, int y, int width, int height) {
    static int cascade = 0;
    int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    if (x == CW_USEDEFAULT) {
        // A default x sets y too, whatever was passed. Positions run 20, 40 and so on to 160, then
        // start again at 20.
        x = y = 20 + 20 * (cascade++ % 8);
    }
    // A default width likewise replaces the height: three quarters of the screen each way.
    if (width == CW_USEDEFAULT) {
        width = screenWidth * 3 / 4;
        height = screenHeight * 3 / 4;
    }
    return RECT{x, y, x + std::max(0, width), y + std::max(0, height)};
}

// Marks the whole subtree before any handler runs, so a handler that calls DestroyWindow on one of
// these windows gets FALSE instead of starting a second teardown.
void MarkDestroying(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w) return;
    w->destroying = true;
    for (HWND child : w->children) MarkDestroying(child);
}

// WM_DESTROY reaches a parent before its children, while the children still exist.
void SendDestroy(HWND hwnd) {
    SendMessage(hwnd, WM_DESTROY, 0, 0);
    Window* w = Find(hwnd);
    if (!w) return;
    // A copy, because handlers may change the list during the loop.
    std::vector<HWND> children = w->children;
    for (HWND child : children) SendDestroy(child);
}

// Frees from the leaves up, so WM_NCDESTROY reaches children before their parent, the reverse of
// WM_DESTROY.
void Release(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w) return;
    std::vector<HWND> children = w->children;
    for (HWND child : children) Release(child);
    SendMessage(hwnd, WM_NCDESTROY, 0, 0);
    // The handler may have changed the window store, so the earlier pointer is not relied on.
    w = Find(hwnd);
    if (!w) return;
    platform::wm::KillWindowTimers(hwnd);
    platform::wm::DropPostedMessages(hwnd);
    platform::wm::CaretWindowGone(hwnd);
    if (w->parent) {
        if (Window* parent = Find(w->parent)) {
            auto& siblings = parent->children;
            siblings.erase(std::remove(siblings.begin(), siblings.end(), hwnd), siblings.end());
        }
    } else {
        // Only a top-level window has a menu, surface and backend window to give up; a child's
        // menuOrId is its id.
        HMENU menu = GetMenu(hwnd);
        if (menu) DestroyMenu(menu);
        w->surface.Free();
        platform::backend::Current().TopLevelDestroyed(hwnd);
    }
    // Comes last, since the steps above still need the window's record or its handle.
    platform::wm::ForgetWindow(hwnd);
}

}  // namespace

// The window is stored, linked, laid out and given its surface before WM_NCCREATE and WM_CREATE,
// so handlers can already use the handle. Placement and showing follow. Handlers may destroy the
// window at several points, hence the repeated Find calls; the result is 0 if it did not survive.
HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height,
                  HWND parent, HMENU menuOrId, HINSTANCE instance, void* createParams) {
    const platform::wm::WindowClass* windowClass = platform::wm::FindClass(className);
    if (!windowClass) return 0;
    bool child = (style & WS_CHILD) != 0;
    if (child && !Find(parent)) return 0;
    if (parent && !Find(parent)) return 0;

    auto w = std::make_unique<Window>();
    w->windowClass = windowClass;
    w->proc = windowClass->info.lpfnWndProc;
    w->style = style & ~kStateStyles;
    w->enabled = (style & WS_DISABLED) == 0;
    w->instance = instance;
    w->text = windowName ? windowName : "";
    w->extra.resize(static_cast<std::size_t>(std::max(0, windowClass->info.cbWndExtra)));
    if (child) {
        w->parent = parent;
        w->id = menuOrId;
        w->rect = RECT{x, y, x + std::max(0, width), y + std::max(0, height)};
    } else {
        // A child passed as parent is replaced by its top-level window, because DestroyWindow
        // looks for owned windows only when a top-level one goes.
        w->owner = platform::wm::TopLevelOf(parent);
        w->rect = DefaultRect(x, y, width, height);
    }
    w->restoreRect = w->rect;
    HWND hwnd = platform::wm::NewWindowHandle(std::move(w));
    if (!hwnd) return 0;

    Window* made = Find(hwnd);
    if (child) {
        Find(parent)->children.push_back(hwnd);
    } else {
        auto& tops = platform::wm::TopLevels();
        tops.insert(tops.begin(), hwnd);
        LPCSTR menuName = windowClass->info.lpszMenuName;
        HMENU menu = menuOrId ? menuOrId : (menuName ? LoadMenu(instance, menuName) : 0);
        if (menu) SetMenu(hwnd, menu);
        made = Find(hwnd);
    }
    platform::wm::LayoutNonClient(*made);
    if (!child) {
        platform::wm::CreateSurface(*made);
        platform::backend::Current().TopLevelCreated(hwnd, made->rect, made->text.c_str(),
                                                     (made->style & WS_CAPTION) == WS_CAPTION);
    }

    CREATESTRUCT cs;
    cs.lpCreateParams = createParams;
    cs.hInstance = instance;
    cs.hMenu = menuOrId;
    cs.hwndParent = parent;
    cs.cx = made->rect.right - made->rect.left;
    cs.cy = made->rect.bottom - made->rect.top;
    cs.x = made->rect.left;
    cs.y = made->rect.top;
    cs.style = static_cast<LONG>(style);
    cs.lpszName = windowName;
    cs.lpszClass = className;
    LPARAM csParam = reinterpret_cast<LPARAM>(&cs);
    // A zero answer refuses the window, while WM_CREATE refuses with -1. If the handler already
    // destroyed it, DestroyWindow just returns FALSE.
    if (!SendMessage(hwnd, WM_NCCREATE, 0, csParam) || !Find(hwnd)) {
        DestroyWindow(hwnd);
        return 0;
    }
    if (SendMessage(hwnd, WM_CREATE, 0, csParam) == -1 || !Find(hwnd)) {
        DestroyWindow(hwnd);
        return 0;
    }
    made = Find(hwnd);
    RECT r = made->rect;
    made->rect = RECT{};  // so that the first placement reports both size and position
    made->client = RECT{};
    made->placed = true;
    platform::wm::PlaceWindow(hwnd, r, false, SIZE_RESTORED);
    if (!Find(hwnd)) return 0;
    if (style & WS_VISIBLE) {
        // Maximize wins when both styles are set.
        int show = (style & WS_MAXIMIZE)   ? SW_SHOWMAXIMIZED
                   : (style & WS_MINIMIZE) ? SW_SHOWMINIMIZED
                                           : SW_SHOW;
        ShowWindow(hwnd, show);
    }
    return Find(hwnd) ? hwnd : 0;
}

// Owned windows go first, then this one is hidden, told with WM_DESTROY and released. A window
// already being destroyed returns FALSE, which also stops handlers from recursing.
BOOL DestroyWindow(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w || w->destroying) return FALSE;
    MarkDestroying(hwnd);
    if (!w->parent) {
        // Each destruction shortens the real list, so a copy is walked, and Find skips windows
        // that have gone in the meantime.
        std::vector<HWND> tops = platform::wm::TopLevels();
        for (HWND top : tops)
            if (Window* t = Find(top); t && t->owner == hwnd) DestroyWindow(top);
    }
    w = Find(hwnd);
    if (!w) return TRUE;
    // Done while the parent link and rectangle are still there, so the parent can redraw the
    // uncovered area.
    if (w->visible) {
        if (w->parent)
            platform::wm::InvalidateParentArea(w->parent, w->rect);
        else
            platform::backend::Current().TopLevelShown(hwnd, false);
        w->visible = false;
    }
    platform::wm::WindowGoing(hwnd);
    SendDestroy(hwnd);
    Release(hwnd);
    return TRUE;
}
