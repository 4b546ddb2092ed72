// Moving and sizing a window with the platform's own frame, as Windows does when no desktop
// draws the frame: by the mouse on the caption or a border, or from the system menu's Move and
// Size with the arrow keys.
#pragma once

#include "platform/types.h"

namespace platform::wm {

// Runs the tracking loop of SC_MOVE or SC_SIZE until the button is let go, Enter or Esc (which
// puts the window back). `edge` is the hit-test code the mouse grabbed (HTCAPTION, HTLEFT …
// HTBOTTOMRIGHT), or 0 from the keyboard: then the arrows pick the edges, and the mouse moves
// them until a click. `grabbed` is where on the screen the mouse grabbed it.
void TrackMoveSize(HWND hwnd, bool sizing, int edge, POINT grabbed);

// The hit-test code of a point in a sizing border: HTLEFT … HTBOTTOMRIGHT, corners reaching
// `corner` pixels along each side; HTBORDER where the frame does not size.
int SizingEdgeAt(int width, int height, int frame, int corner, POINT p);

}  // namespace platform::wm
