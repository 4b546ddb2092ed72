// The Win16 menu calls over the menu store.

#include "platform/menu.h"
#include "platform/menu/menu_store.h"
#include "platform/resources.h"
#include "platform/strings.h"

using platform::menus::Menu;
using platform::menus::MenuItem;

namespace {

// The flags an item stores and GetMenuState reports. Lookup flags such as MF_BYPOSITION are masked
// off and do not end up in an item.
constexpr UINT kStateBits = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_SEPARATOR | MF_HELP;

// Builds the menu depth first: a drop-down is filled by recursion and then attached, its handle
// travelling in the id argument of AppendMenu.
void AddTemplateItems(HMENU menu, const std::vector<MenuItemTemplate>& items) {
    for (const MenuItemTemplate& t : items) {
        if (t.flags & MF_POPUP) {
            HMENU popup = CreatePopupMenu();
            AddTemplateItems(popup, t.items);
            AppendMenu(menu, t.flags, popup, t.text);
        } else {
            // A template item with null text becomes a separator.
            AppendMenu(menu, t.text ? t.flags : (t.flags | MF_SEPARATOR), t.id, t.text);
        }
    }
}

}  // namespace

HMENU CreateMenu() {
    return platform::menus::Create(false);
}
HMENU CreatePopupMenu() {
    return platform::menus::Create(true);
}

BOOL DestroyMenu(HMENU menu) {
    // An unknown or already destroyed handle gives FALSE. Otherwise the drop-downs go with the
    // menu, so their handles die too.
    if (!platform::menus::Get(menu)) return FALSE;
    platform::menus::Destroy(menu);
    return TRUE;
}

// Builds a new menu at each call, so checks and grey states set on one copy do not show in
// another.
HMENU LoadMenu(HINSTANCE, LPCSTR name) {
    const std::vector<MenuItemTemplate>* items = platform::FindMenuTemplate(name);
    if (!items) return 0;
    HMENU menu = CreateMenu();
    AddTemplateItems(menu, *items);
    return menu;
}

// `idOrPopup` is a drop-down's handle with MF_POPUP and a command id otherwise; a separator
// ignores both it and the text. Once attached, a drop-down is destroyed along with this menu.
BOOL AppendMenu(HMENU menu, UINT flags, UINT idOrPopup, LPCSTR text) {
    Menu* m = platform::menus::Get(menu);
    if (!m) return FALSE;
    MenuItem item;
    item.flags = flags & kStateBits;
    if (flags & MF_POPUP)
        item.popup = static_cast<HMENU>(idOrPopup);
    else if (!(flags & MF_SEPARATOR))
        item.id = idOrPopup;
    if (text && !(flags & MF_SEPARATOR)) item.text = text;
    m->items.push_back(std::move(item));
    return TRUE;
}

HMENU GetSubMenu(HMENU menu, int position) {
    // A negative position becomes a huge unsigned number, which Find rejects as out of range.
    MenuItem* item = platform::menus::Find(menu, static_cast<UINT>(position), MF_BYPOSITION);
    return item && (item->flags & MF_POPUP) ? item->popup : 0;
}

int GetMenuItemCount(HMENU menu) {
    Menu* m = platform::menus::Get(menu);
    return m ? static_cast<int>(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
    MenuItem* item = platform::menus::Find(menu, static_cast<UINT>(position), MF_BYPOSITION);
    // -1 stands for a drop-down and for a missing position; a separator gives 0.
    if (!item || (item->flags & MF_POPUP)) return static_cast<UINT>(-1);
    return item->id;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
    MenuItem* found = platform::menus::Find(menu, item, flags);
    if (!found) return static_cast<UINT>(-1);
    // A grey drop-down with 3 items yields 0x0001 | 0x0010 | 0x0300 = 0x0311. A count of 8 sets
    // the same bit as MF_SEPARATOR, so test MF_POPUP first.
    UINT state = found->flags & kStateBits;
    // As on Win16, a popup's high byte holds its item count.
    if (found->flags & MF_POPUP) state |= static_cast<UINT>(GetMenuItemCount(found->popup)) << 8;
    return state;
}

int GetMenuString(HMENU menu, UINT item, LPSTR buffer, int capacity, UINT flags) {
    MenuItem* found = platform::menus::Find(menu, item, flags);
    if (!found) return 0;
    // Without a usable buffer the result is the full text length, with '&' and the accelerator
    // part included.
    if (!buffer || capacity <= 0) return static_cast<int>(found->text.size());
    return static_cast<int>(platform::CopyText(buffer, static_cast<std::size_t>(capacity), found->text));
}

BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags) {
    MenuItem* found = platform::menus::Find(menu, item, flags);
    if (!found) return -1;
    UINT previous = found->flags & (MF_GRAYED | MF_DISABLED);
    // `flags` both picks the lookup and carries the new state. Both bits are replaced together, so
    // MF_ENABLED, being 0, clears them.
    found->flags = (found->flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    return static_cast<BOOL>(previous);
}

BOOL CheckMenuItem(HMENU menu, UINT item, UINT flags) {
    MenuItem* found = platform::menus::Find(menu, item, flags);
    if (!found) return -1;
    // Returns 0 or MF_CHECKED, which keeps -1 free for a missing item.
    UINT previous = found->flags & MF_CHECKED;
    found->flags = (found->flags & ~MF_CHECKED) | (flags & MF_CHECKED);
    return static_cast<BOOL>(previous);
}
