// Focus, activation and capture bookkeeping for windows that hide or go. Internal to platform/core.
#pragma once

#include "platform/window.h"

namespace platform::wm {

void TopLevelHidden(HWND hwnd);
void ChildHidden(HWND hwnd);
// Called before a window is destroyed: focus, activation and capture leave it.
void WindowGoing(HWND hwnd);
void SetKeyDown(UINT virtualKey, bool down);
// The window that takes activation meant for a top-level window: the window itself, or, while it
// is disabled (the owner of a modal dialog), its enabled popup; 0 when there is none.
HWND ActivationTarget(HWND top);

}  // namespace platform::wm
