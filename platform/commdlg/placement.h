// Where a common dialog opens.
#pragma once

#include "platform/types.h"

namespace platform::commdlg {

// Centres the dialog over its owner (over the screen without one), kept on the screen.
void CentreOverOwner(HWND dialog, HWND owner);

}  // namespace platform::commdlg
