// Focus, activation and capture bookkeeping for windows that hide or go. Internal to platform/core.
#pragma once

#include "platform/window.h"

namespace platform::wm {

void TopLevelHidden(HWND hwnd);
void ChildHidden(HWND hwnd);
// Called before a window is destroyed: focus, activation and capture leave it.
void WindowGoing(HWND hwnd);
void SetKeyDown(UINT virtualKey, bool down);

}  // namespace platform::wm
