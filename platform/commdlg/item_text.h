// The text of the item chosen in a dialog's list: "" when none is chosen.
#pragma once

#include <string>

#include "platform/types.h"

namespace platform::commdlg {

std::string SelectedComboText(HWND dialog, int combo);
std::string SelectedListText(HWND dialog, int list);

}  // namespace platform::commdlg
