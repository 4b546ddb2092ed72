// What the GDI needs of the window manager: where a window's pixels are.
#pragma once

#include <cairo.h>

#include "platform/types.h"

namespace platform::wm {

struct DrawTarget {
    cairo_surface_t* surface = nullptr;  // the top-level window's surface (covers its whole window rect)
    int originX = 0;                     // the window's client (or, for GetWindowDC, window) origin in it
    int originY = 0;
    RECT clip;  // the visible part, in surface coordinates
    HWND topLevel = 0;
};

// False when the window does not exist or is not on a surface (hidden top-level windows still
// have one).
bool GetDrawTarget(HWND hwnd, bool wholeWindow, DrawTarget* out);

// The top-level window's surface changed: present it at the next frame.
void NoteDrawn(HWND topLevel);

// Draws the frames of windows whose new titles wait for the next frame: their surfaces are about
// to be read.
void PaintChangedTitlesNow();

}  // namespace platform::wm
