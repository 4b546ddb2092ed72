// What the window manager needs of the menus: the menu bar of a top-level window.
#pragma once

#include "platform/types.h"

namespace platform::menubar {

// Height of the bar for a window of that width; 0 without a menu.
int Height(HWND hwnd, HMENU menu, int width);
// Paints the bar into a window device context (window coordinates).
void Paint(HWND hwnd, HMENU menu, HDC windowDC, const RECT& barRect);
// A mouse button went down in the bar (window coordinates): runs the menu's own tracking loop
// and returns once a command was posted (WM_COMMAND to hwnd) or the menu closed.
void Track(HWND hwnd, HMENU menu, POINT windowPoint);
// Alt+character (0 for Alt alone or F10) from the keyboard: opens the matching drop-down and
// tracks it; false when nothing matches.
bool TrackKeyboard(HWND hwnd, HMENU menu, UINT character);

}  // namespace platform::menubar
