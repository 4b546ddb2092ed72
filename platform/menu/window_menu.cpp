// Which menu each top-level window shows in its bar, and its system menu.
#include <map>

#include "platform/menu.h"
#include "platform/menu/menu_store.h"

namespace {

// Holds handles without owning the menus: replacing or removing an entry leaves the menu itself
// alive.
std::map<HWND, HMENU>& BarMenus() {
    static std::map<HWND, HMENU> menus;
    return menus;
}

std::map<HWND, HMENU>& SystemMenus() {
    static std::map<HWND, HMENU> menus;
    return menus;
}

// The ids are SC_ commands, which the menu bar posts as WM_SYSCOMMAND when one is chosen.
HMENU CreateSystemMenu() {
    HMENU menu = CreatePopupMenu();
    AppendMenu(menu, MF_STRING, SC_RESTORE, "&Restore");
    AppendMenu(menu, MF_STRING, SC_MOVE, "&Move");
    AppendMenu(menu, MF_STRING, SC_SIZE, "&Size");
    AppendMenu(menu, MF_STRING, SC_MINIMIZE, "Mi&nimize");
    AppendMenu(menu, MF_STRING, SC_MAXIMIZE, "Ma&ximize");
    AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenu(menu, MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
    return menu;
}

}  // namespace

namespace platform::menus {

HWND OwnerOf(HMENU menu) {
    // Entries of destroyed windows can linger here, hence the IsWindow test.
    for (const auto& [hwnd, shown] : BarMenus())
        if (shown == menu && IsWindow(hwnd)) return hwnd;
    return 0;
}

}  // namespace platform::menus

HMENU GetMenu(HWND hwnd) {
    auto& menus = BarMenus();
    auto it = menus.find(hwnd);
    if (it == menus.end()) return 0;
    // The entry of a destroyed window is removed on the first query after its end.
    if (!IsWindow(hwnd)) {
        menus.erase(it);
        return 0;
    }
    return it->second;
}

// A zero menu removes the bar. The previous menu is not destroyed, so the caller can show it again
// or destroy it.
BOOL SetMenu(HWND hwnd, HMENU menu) {
    if (!IsWindow(hwnd)) return FALSE;
    if (menu)
        BarMenus()[hwnd] = menu;
    else
        BarMenus().erase(hwnd);
    DrawMenuBar(hwnd);
    return TRUE;
}

// The menu is built on first request and then shared by later calls, so changes made to it last.
// `revert` destroys it and returns 0; the next call without it builds a default one.
HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
    auto& menus = SystemMenus();
    auto it = menus.find(hwnd);
    if (revert) {
        if (it != menus.end()) {
            DestroyMenu(it->second);
            menus.erase(it);
        }
        return 0;
    }
    if (it != menus.end()) return it->second;
    HMENU menu = CreateSystemMenu();
    menus[hwnd] = menu;
    return menu;
}

// SendMessage returns after the window has handled the message, so callers must update their state
// before calling this.
BOOL DrawMenuBar(HWND hwnd) {
    if (!IsWindow(hwnd)) return FALSE;
    // The frame, caption and bar are the non-client area: repainting it redraws the bar.
    SendMessage(hwnd, WM_NCPAINT, 0, 0);
    return TRUE;
}
