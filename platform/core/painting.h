// Invalidation, WM_PAINT and the top-level surfaces. Internal to platform/core.
#pragma once

#include "platform/core/window_store.h"

namespace platform::wm {

bool PaintPending();
// A WM_PAINT for the first window needing paint, parents before children.
bool TakePaintMessage(MSG* msg, HWND filter, UINT first, UINT last);
// The whole window (frame and client, children included) must be drawn again.
void InvalidateWholeWindow(HWND hwnd);
// A part of a parent's client area (its coordinates) was uncovered.
void InvalidateParentArea(HWND parent, const RECT& area);

// The top-level window's surface, at the size of its window rect and the backend's scale
// (gdi's WindowSurface).
void CreateSurface(Window& topLevel);
// Keeps what was drawn where it still fits.
void ResizeSurface(Window& topLevel);

}  // namespace platform::wm
