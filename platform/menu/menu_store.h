// The menus behind HMENU handles: items with ids, texts, flags and drop-downs.
#pragma once

#include <string>
#include <vector>

#include "platform/menu.h"

namespace platform::menus {

struct MenuItem {
    UINT id = 0;       // command id; 0 for popups and separators
    std::string text;  // with '&' mnemonic and "\t" accelerator text
    UINT flags = 0;    // MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_POPUP, MF_SEPARATOR, MF_HELP
    HMENU popup = 0;
};

struct Menu {
    bool isPopup = false;
    std::vector<MenuItem> items;
};

HMENU Create(bool isPopup);
Menu* Get(HMENU menu);
void Destroy(HMENU menu);  // with its drop-downs

// The item named by (item, MF_BYCOMMAND | MF_BYPOSITION); by command the drop-downs are searched too.
MenuItem* Find(HMENU menu, UINT item, UINT flags);

// The window whose bar shows `menu` (0 when none).
HWND OwnerOf(HMENU menu);

}  // namespace platform::menus
