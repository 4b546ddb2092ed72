// Where the items of a menu bar and of a drop-down stand, in the Windows 3.1 look.
#pragma once

#include <string>
#include <vector>

#include "platform/menu/menu_store.h"

namespace platform::menus {

// The item's label without the accelerator text, and the accelerator text after "\t".
std::string LabelOf(const MenuItem& item);
std::string AcceleratorTextOf(const MenuItem& item);
// The upper-case character after a single '&', 0 when none.
char MnemonicOf(const MenuItem& item);

// Item rectangles of a bar laid out in barRect (one row; an MF_HELP item and those after it at the
// right end).
std::vector<RECT> BarItemRects(const Menu& menu, const RECT& barRect);

// Item rectangles of a drop-down in its client area, and the drop-down's client size.
std::vector<RECT> PopupItemRects(const Menu& menu, SIZE* clientSize);

// Draws a label with its mnemonic underlined, in the rectangle, with the given text colour.
void DrawLabel(HDC hdc, const std::string& label, RECT r, COLORREF colour, UINT format);

}  // namespace platform::menus
