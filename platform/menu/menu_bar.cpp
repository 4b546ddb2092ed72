// The menu bar of a top-level window and its drop-downs: painting, and the tracking loop that
// follows the mouse and the keyboard until an item is chosen or the menu closes.
#include "platform/internal/menu_bar.h"

#include <cctype>
#include <map>

#include "platform/gdi.h"
#include "platform/internal/private_class.h"
#include "platform/menu/menu_layout.h"
#include "platform/menu/menu_store.h"

namespace platform::menubar {
namespace {

using menus::Menu;
using menus::MenuItem;

// The state of one tracking session, living on StartTracking's stack. The open menu itself is not
// stored: PopupMenuOf works it out from systemMenu, or from bar and top. An index of -1 means no
// selection, and popup 0 means no drop-down is open.
struct Tracker {
    HWND owner = 0;
    HMENU bar = 0;
    int top = -1;          // the selected bar item
    HWND popup = 0;        // its open drop-down
    int item = -1;         // the selected drop-down item
    HMENU systemMenu = 0;  // open instead of a bar item's drop-down (Alt+Space)
    bool done = false;
};

// The running session, null between sessions. PaintPopup and Paint read it because a paint message
// brings no Tracker with it, and StartTracking uses it to refuse a second session.
Tracker* tracking = nullptr;

// The bar rectangle each window last painted, in window coordinates.
std::map<HWND, RECT>& BarRects() {
    // Paint fills this in. Until a window's bar has been painted it has no entry, and Track,
    // SelectTop and HitTest then treat the bar as having no place on screen.
    static std::map<HWND, RECT> rects;
    return rects;
}

bool Selectable(const MenuItem& item) {
    return !(item.flags & MF_SEPARATOR);
}
bool Enabled(const MenuItem& item) {
    return !(item.flags & (MF_GRAYED | MF_DISABLED));
}

// The system menu takes precedence over the bar. Otherwise the result is the drop-down of the
// selected bar item, or null when the selection is out of range or the item is a plain command.
Menu* PopupMenuOf(const Tracker& t) {
    if (t.systemMenu) return menus::Get(t.systemMenu);
    Menu* bar = menus::Get(t.bar);
    if (!bar || t.top < 0 || t.top >= static_cast<int>(bar->items.size())) return nullptr;
    const MenuItem& item = bar->items[static_cast<std::size_t>(t.top)];
    return (item.flags & MF_POPUP) ? menus::Get(item.popup) : nullptr;
}

void PaintPopup(HWND popup) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(popup, &ps);
    RECT client;
    GetClientRect(popup, &client);
    // The whole client area is filled here because PopupWindowProc answers WM_ERASEBKGND without
    // painting anything.
    FillRect(hdc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    FrameRect(hdc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    Menu* menu = tracking ? PopupMenuOf(*tracking) : nullptr;
    if (menu) {
        SIZE size;
        std::vector<RECT> rects = menus::PopupItemRects(*menu, &size);
        for (std::size_t i = 0; i < menu->items.size(); ++i) {
            const MenuItem& item = menu->items[i];
            RECT r = rects[i];
            // One pixel off each side keeps highlights and separator lines clear of the frame's
            // vertical edges.
            InflateRect(&r, -1, 0);
            if (item.flags & MF_SEPARATOR) {
                // A one-pixel line through the middle of the row: a separator from 1 to 10 gets
                // its line at 5 to 6.
                RECT line{r.left, (r.top + r.bottom) / 2, r.right, (r.top + r.bottom) / 2 + 1};
                FillRect(hdc, &line, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
                continue;
            }
            bool selected = static_cast<int>(i) == tracking->item;
            if (selected) FillRect(hdc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
            // Grey wins over the selection, so a disabled item keeps its grey text even on the
            // highlight.
            COLORREF colour = !Enabled(item) ? GetSysColor(COLOR_GRAYTEXT)
                              : selected     ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                             : GetSysColor(COLOR_MENUTEXT);
            if (item.flags & MF_CHECKED) {
                RECT mark{r.left + 2, r.top, r.left + 16, r.bottom};
                menus::DrawLabel(hdc, "\xd7", mark, colour, DT_LEFT | DT_NOPREFIX);
            }
            // Label and accelerator text share one rectangle, aligned left and right.
            // PopupItemRects makes it wide enough: with texts of 50 and 40 pixels the popup is 142
            // wide, this rectangle runs from 17 to 129, and 22 pixels stay free between them.
            RECT label{r.left + 16, r.top, r.right - 12, r.bottom};
            menus::DrawLabel(hdc, menus::LabelOf(item), label, colour, DT_LEFT);
            menus::DrawLabel(hdc, menus::AcceleratorTextOf(item), label, colour, DT_RIGHT | DT_NOPREFIX);
        }
    }
    EndPaint(popup, &ps);
}

// No mouse or keyboard handling is needed here, since RunTracking takes those messages before they
// are dispatched.
LRESULT PopupWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_PAINT: PaintPopup(hwnd); return 0;
        case WM_ERASEBKGND: return 1;
        default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

LPCSTR PopupClass() {
    static LPCSTR name = RegisterPrivateClass("#MenuPopup", PopupWindowProc);
    return name;
}

void ClosePopup(Tracker& t) {
    if (t.popup) DestroyWindow(t.popup);
    t.popup = 0;
    t.item = -1;
}

// The drop-down of `menu` at screen x, y, sized to its items; the owner stays active.
void ShowPopupAt(Tracker& t, const Menu& menu, int x, int y) {
    SIZE size;
    menus::PopupItemRects(menu, &size);
    t.popup = CreateWindow(PopupClass(), "", WS_POPUP, x, y, size.cx, size.cy, t.owner, 0, 0, nullptr);
    if (t.popup) ShowWindow(t.popup, SW_SHOWNOACTIVATE);
}

// Closes whatever is open, moves the bar selection to `top` and, if `open` is set, drops that
// item's menu. The new selection is stored before DrawMenuBar so that the repaint highlights the
// right item. A plain or grey item is selected without opening anything.
void SelectTop(Tracker& t, int top, bool open) {
    ClosePopup(t);
    t.systemMenu = 0;
    t.top = top;
    DrawMenuBar(t.owner);
    Menu* bar = menus::Get(t.bar);
    auto known = BarRects().find(t.owner);
    if (!open || !bar || known == BarRects().end() || top < 0) return;
    const MenuItem& item = bar->items[static_cast<std::size_t>(top)];
    if (!(item.flags & MF_POPUP) || !Enabled(item)) return;
    // The owner gets this message before the drop-down is looked up and measured, so items it
    // greys, checks or adds now are shown correctly.
    SendMessage(t.owner, WM_INITMENUPOPUP, item.popup, MAKELPARAM(static_cast<WORD>(top), 0));
    Menu* popup = menus::Get(item.popup);
    if (!popup) return;
    RECT frame;
    GetWindowRect(t.owner, &frame);
    // Bar rectangles are relative to the window, so the frame's origin turns them into screen
    // coordinates: a frame at 100 and an item at 40 put the drop-down at 140.
    RECT itemRect = menus::BarItemRects(*bar, known->second)[static_cast<std::size_t>(top)];
    ShowPopupAt(t, *popup, frame.left + itemRect.left, frame.top + known->second.bottom);
}

// The window's system menu drops down from the top-left corner of its frame.
void OpenSystemMenu(Tracker& t) {
    // Setting systemMenu redirects PopupMenuOf to this menu and makes Choose post WM_SYSCOMMAND.
    t.systemMenu = GetSystemMenu(t.owner, FALSE);
    bool minimized = IsIconic(t.owner), maximized = IsZoomed(t.owner);
    // The states are refreshed at each opening because the menu is kept between openings. Restore
    // needs a minimized or maximized window, and the other two are grey when the window is already
    // in that state.
    EnableMenuItem(t.systemMenu, SC_RESTORE, minimized || maximized ? MF_ENABLED : MF_GRAYED);
    EnableMenuItem(t.systemMenu, SC_MINIMIZE, minimized ? MF_GRAYED : MF_ENABLED);
    EnableMenuItem(t.systemMenu, SC_MAXIMIZE, maximized ? MF_GRAYED : MF_ENABLED);
    // TRUE in the high word marks the window's system menu, as opposed to a drop-down of the bar.
    SendMessage(t.owner, WM_INITMENUPOPUP, t.systemMenu, MAKELPARAM(0, TRUE));
    Menu* menu = menus::Get(t.systemMenu);
    if (!menu) return;
    RECT frame;
    GetWindowRect(t.owner, &frame);
    ShowPopupAt(t, *menu, frame.left + GetSystemMetrics(SM_CXFRAME),
                frame.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION));
}

// Steps cyclically past separators; grey items can be selected. Without a selection, down starts
// at the first item and up at the last.
void MovePopupSelection(Tracker& t, int direction) {
    Menu* menu = PopupMenuOf(t);
    if (!menu || menu->items.empty()) return;
    int n = static_cast<int>(menu->items.size());
    int i = t.item;
    // At most n steps, so a menu made up of separators still ends the loop; Choose refuses a
    // separator.
    for (int step = 0; step < n; ++step) {
        // Adding n keeps the remainder from going negative: with 5 items, up from 0 gives (0 - 1 +
        // 5) % 5 = 4.
        i = i < 0 ? (direction > 0 ? 0 : n - 1) : (i + direction + n) % n;
        if (Selectable(menu->items[static_cast<std::size_t>(i)])) break;
    }
    t.item = i;
    InvalidateRect(t.popup, nullptr, TRUE);
}

// An enabled command posts WM_COMMAND and ends tracking; a grey one does nothing.
void Choose(Tracker& t, int index) {
    Menu* menu = PopupMenuOf(t);
    if (!menu || index < 0 || index >= static_cast<int>(menu->items.size())) return;
    const MenuItem& item = menu->items[static_cast<std::size_t>(index)];
    if (!Selectable(item) || !Enabled(item) || (item.flags & MF_POPUP)) return;
    // Posted rather than sent, so the owner handles the command after the loop has ended and the
    // drop-down is gone.
    PostMessage(t.owner, t.systemMenu ? WM_SYSCOMMAND : WM_COMMAND, item.id, 0);
    t.done = true;
}

// `key` must be upper-case and not 0: MnemonicOf returns 0 for an item without a mnemonic, so 0
// would match the first such item.
int BarMnemonic(const Tracker& t, char key) {
    Menu* bar = menus::Get(t.bar);
    if (!bar) return -1;
    for (std::size_t i = 0; i < bar->items.size(); ++i)
        if (menus::MnemonicOf(bar->items[i]) == key) return static_cast<int>(i);
    return -1;
}

void OnKey(Tracker& t, UINT key) {
    Menu* bar = menus::Get(t.bar);
    int count = bar ? static_cast<int>(bar->items.size()) : 0;
    // Without this exit, the wrap for the left and right keys would divide by zero.
    if (count == 0) {
        t.done = true;
        return;
    }
    switch (key) {
        case VK_ESCAPE:
            // Escape works in two steps: the first closes the drop-down and keeps the bar item
            // selected, the next ends tracking. The system menu has no bar step and ends at once.
            if (t.popup && !t.systemMenu)
                SelectTop(t, t.top, false);
            else
                t.done = true;
            return;
        case VK_MENU:
        case VK_F10: t.done = true; return;
        case VK_LEFT:
        case VK_RIGHT:
            if (t.systemMenu) return;
            // Wraps at both ends, so with 4 items left from 0 gives 3. The neighbour opens only if
            // a drop-down was open before.
            SelectTop(t, (t.top + (key == VK_LEFT ? -1 : 1) + count) % count, t.popup != 0);
            return;
        case VK_UP:
        case VK_DOWN:
            // From a closed bar item the drop-down opens first; its selection is then -1, so down
            // lands on the first selectable item and up on the last.
            if (!t.popup) SelectTop(t, t.top, true);
            MovePopupSelection(t, key == VK_UP ? -1 : 1);
            return;
        case VK_RETURN:
            if (t.popup)
                Choose(t, t.item);
            else
                SelectTop(t, t.top, true);
            return;
        default: break;
    }
    // Virtual key codes of letters and digits equal their upper-case ASCII characters, so they
    // compare directly with mnemonics.
    bool letter = (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9');
    if (!letter) return;
    // An open drop-down takes the letter for itself: without a match the key is dropped and the
    // bar's mnemonics are not tried.
    if (Menu* popup = t.popup ? PopupMenuOf(t) : nullptr) {
        for (std::size_t i = 0; i < popup->items.size(); ++i)
            if (menus::MnemonicOf(popup->items[i]) == static_cast<char>(key)) {
                t.item = static_cast<int>(i);
                Choose(t, t.item);
                return;
            }
        return;
    }
    if (int top = BarMnemonic(t, static_cast<char>(key)); top >= 0) SelectTop(t, top, true);
}

// Which bar item or drop-down item a screen point is over.
void HitTest(const Tracker& t, POINT screen, int* top, int* item) {
    *top = -1;
    *item = -1;
    // The drop-down is tested first because it can lie over the bar. A point inside it but on no
    // row leaves both results at -1.
    if (t.popup) {
        RECT frame;
        GetWindowRect(t.popup, &frame);
        if (PtInRect(&frame, screen)) {
            POINT client = screen;
            ScreenToClient(t.popup, &client);
            SIZE size;
            std::vector<RECT> rects = menus::PopupItemRects(*PopupMenuOf(t), &size);
            for (std::size_t i = 0; i < rects.size(); ++i)
                if (PtInRect(&rects[i], client)) *item = static_cast<int>(i);
            return;
        }
    }
    Menu* bar = menus::Get(t.bar);
    auto known = BarRects().find(t.owner);
    if (!bar || known == BarRects().end()) return;
    RECT frame;
    GetWindowRect(t.owner, &frame);
    // The bar's rectangles count from the window's corner: screen 150 with the frame at 100 gives
    // 50.
    POINT inWindow{screen.x - frame.left, screen.y - frame.top};
    std::vector<RECT> rects = menus::BarItemRects(*bar, known->second);
    for (std::size_t i = 0; i < rects.size(); ++i)
        if (PtInRect(&rects[i], inWindow)) *top = static_cast<int>(i);
}

void OnMouse(Tracker& t, const MSG& msg) {
    // With the mouse captured, points left of or above the window arrive as negative numbers. The
    // cast to short keeps the sign: 0xFFF6 is -10, not 65526.
    POINT p{static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam))};
    ClientToScreen(msg.hwnd, &p);
    int top, item;
    HitTest(t, p, &top, &item);
    switch (msg.message) {
        case WM_MOUSEMOVE:
            // Sliding along the bar carries the open or closed state to the next item. Skipping
            // the current item avoids reopening its drop-down on each movement.
            if (top >= 0 && top != t.top) SelectTop(t, top, t.popup != 0);
            if (item >= 0 && item != t.item) {
                t.item = item;
                InvalidateRect(t.popup, nullptr, TRUE);
            }
            return;
        case WM_LBUTTONDOWN:
            // Pressing the item whose drop-down is open closes it; pressing another item, or a
            // closed one, opens it.
            if (top >= 0)
                SelectTop(t, top, top != t.top || !t.popup);
            else if (item < 0)
                t.done = true;
            return;
        case WM_LBUTTONUP:
            // Choosing on release serves both dragging from the bar to an item and separate
            // clicks. A release anywhere else leaves the menu open.
            if (item >= 0) Choose(t, item);
            return;
        default: return;
    }
}

// A modal loop: it returns once an item is chosen, tracking is cancelled, the owner is destroyed
// or the program quits. Capture brings mouse messages to the owner even from outside its window.
void RunTracking(Tracker& t) {
    tracking = &t;
    SetCapture(t.owner);
    MSG msg;
    while (!t.done && IsWindow(t.owner)) {
        if (!GetMessage(&msg, 0, 0, 0)) {
            // GetMessage has taken WM_QUIT out of the queue, so it is posted again for the
            // program's own loop to see.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        switch (msg.message) {
            case WM_KEYDOWN:
            case WM_SYSKEYDOWN: OnKey(t, static_cast<UINT>(msg.wParam)); break;
            // Key releases and characters are dropped, or the focused window would receive parts
            // of the keystrokes that steer the menu.
            case WM_KEYUP:
            case WM_SYSKEYUP:
            case WM_CHAR:
            case WM_SYSCHAR: break;
            case WM_MOUSEMOVE:
            case WM_LBUTTONDOWN:
            case WM_LBUTTONUP: OnMouse(t, msg); break;
            case WM_RBUTTONDOWN: t.done = true; break;
            // Other messages, painting among them, still reach their windows while the menu is
            // open.
            default: DispatchMessage(&msg);
        }
    }
    ReleaseCapture();
    ClosePopup(t);
    // Cleared before the final DrawMenuBar so that Paint no longer finds a selected item. The
    // owner is tested again because a dispatched message may have destroyed it.
    tracking = nullptr;
    if (IsWindow(t.owner)) DrawMenuBar(t.owner);
}

// top -1 opens the system menu.
void StartTracking(HWND hwnd, HMENU menu, int top, bool open) {
    // Messages dispatched by the loop can lead back here, and a session already running keeps its
    // state.
    if (tracking) return;
    Tracker t;
    t.owner = hwnd;
    t.bar = menu;
    SendMessage(hwnd, WM_INITMENU, menu, 0);
    // Set before anything opens, because the painting caused by SelectTop reads it to find the
    // selected item.
    tracking = &t;
    if (top < 0)
        OpenSystemMenu(t);
    else
        SelectTop(t, top, open);
    RunTracking(t);
}

}  // namespace

// An unknown menu handle takes no room. The 20 pixels stand in when the system metric is not
// positive.
int Height(HWND, HMENU menu, int) {
    if (!menus::Get(menu)) return 0;
    int height = GetSystemMetrics(SM_CYMENU);
    return height > 0 ? height : 20;
}

void Paint(HWND hwnd, HMENU menu, HDC windowDC, const RECT& barRect) {
    // Remembered even when the handle has no menu; later hit tests and drop-downs rely on this
    // rectangle, which must be in window coordinates.
    BarRects()[hwnd] = barRect;
    Menu* bar = menus::Get(menu);
    FillRect(windowDC, &barRect, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // The bottom pixel row is the dividing line. BarItemRects stops one pixel short of it, so a
    // highlight does not cover it.
    RECT line{barRect.left, barRect.bottom - 1, barRect.right, barRect.bottom};
    FillRect(windowDC, &line, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    if (!bar) return;
    std::vector<RECT> rects = menus::BarItemRects(*bar, barRect);
    for (std::size_t i = 0; i < bar->items.size(); ++i) {
        const MenuItem& item = bar->items[i];
        // Other windows can repaint their bars during tracking, hence the test for the owner.
        bool selected = tracking && tracking->owner == hwnd && tracking->top == static_cast<int>(i);
        if (selected) FillRect(windowDC, &rects[i], GetSysColorBrush(COLOR_HIGHLIGHT));
        COLORREF colour = !Enabled(item) ? GetSysColor(COLOR_GRAYTEXT)
                          : selected     ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                         : GetSysColor(COLOR_MENUTEXT);
        menus::DrawLabel(windowDC, menus::LabelOf(item), rects[i], colour, DT_CENTER);
    }
}

// Takes a point relative to the window's corner. A hit on an item runs the whole session before
// returning; a miss does nothing.
void Track(HWND hwnd, HMENU menu, POINT windowPoint) {
    Menu* bar = menus::Get(menu);
    auto known = BarRects().find(hwnd);
    if (!bar || known == BarRects().end()) return;
    std::vector<RECT> rects = menus::BarItemRects(*bar, known->second);
    for (std::size_t i = 0; i < rects.size(); ++i)
        if (PtInRect(&rects[i], windowPoint)) {
            StartTracking(hwnd, menu, static_cast<int>(i), true);
            return;
        }
}

// Space opens the system menu, 0 selects the first bar item without opening it, and any other
// character is looked up as a mnemonic. False tells the caller that the key was not used.
bool TrackKeyboard(HWND hwnd, HMENU menu, UINT character) {
    if (character == ' ') {
        StartTracking(hwnd, menu, -1, true);
        return true;
    }
    Menu* bar = menus::Get(menu);
    if (!bar || bar->items.empty()) return false;
    if (character == 0) {
        StartTracking(hwnd, menu, 0, false);
        return true;
    }
    // A throwaway Tracker, since BarMnemonic needs just the bar handle. The character is
    // upper-cased first, so 'f' finds "&File".
    Tracker probe;
    probe.bar = menu;
    int top = BarMnemonic(probe, static_cast<char>(std::toupper(static_cast<int>(character))));
    if (top < 0) return false;
    StartTracking(hwnd, menu, top, true);
    return true;
}

}  // namespace platform::menubar
