/*
 * Keeps the menus in one process-wide table and hands out numeric handles for them. Drop-downs are
 * separate entries that items refer to by handle, so searching and destroying a menu recurse
 * through those handles.
 */
#include "platform/menu/menu_store.h"

#include <map>
#include <memory>

namespace platform::menus {
namespace {

struct Store {
    std::map<HMENU, std::unique_ptr<Menu>> menus;
    // Starts at 1 because 0 means no menu.
    HMENU next = 1;
};

Store& TheStore() {
    static Store store;
    return store;
}

// Searches depth first and returns the first match; drop-downs and separators themselves do not
// match.
MenuItem* FindByCommand(HMENU menu, UINT id) {
    Menu* m = Get(menu);
    if (!m) return nullptr;
    for (MenuItem& item : m->items) {
        if (item.flags & MF_POPUP) {
            if (MenuItem* inner = FindByCommand(item.popup, id)) return inner;
        } else if (!(item.flags & MF_SEPARATOR) && item.id == id) {
            return &item;
        }
    }
    return nullptr;
}

}  // namespace

HMENU Create(bool isPopup) {
    Store& store = TheStore();
    HMENU handle = store.next++;
    auto menu = std::make_unique<Menu>();
    menu->isPopup = isPopup;
    store.menus[handle] = std::move(menu);
    return handle;
}

Menu* Get(HMENU menu) {
    auto& menus = TheStore().menus;
    auto it = menus.find(menu);
    return it == menus.end() ? nullptr : it->second.get();
}

void Destroy(HMENU menu) {
    Menu* m = Get(menu);
    if (!m) return;
    // Drop-downs go first, while the item list that names them still exists.
    for (const MenuItem& item : m->items)
        if (item.flags & MF_POPUP) Destroy(item.popup);
    TheStore().menus.erase(menu);
}

MenuItem* Find(HMENU menu, UINT item, UINT flags) {
    if (flags & MF_BYPOSITION) {
        Menu* m = Get(menu);
        if (!m || item >= m->items.size()) return nullptr;
        // Points into the item vector, so appending to this menu can invalidate it.
        return &m->items[item];
    }
    return FindByCommand(menu, item);
}

}  // namespace platform::menus
