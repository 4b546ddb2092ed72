// Where windows are: origins in their top-level surface and on the screen. Internal to platform/core.
#pragma once

#include "platform/core/window_store.h"

namespace platform::wm {

// The window's top-left corner in its top-level window's surface.
POINT WindowOriginInTop(const Window& w);
POINT ClientOriginInTop(const Window& w);
POINT ClientOriginOnScreen(const Window& w);
RECT WindowRectOnScreen(const Window& w);
// Client rectangle of the window in its own client coordinates.
RECT ClientBounds(const Window& w);

// Moves and sizes a window (rect in its parent's client coordinates, or on the screen), keeping
// the surface, the non-client layout and the painting state right, and sending WM_MOVE/WM_SIZE.
void PlaceWindow(HWND hwnd, RECT rect, bool repaint, UINT sizeType);

}  // namespace platform::wm
