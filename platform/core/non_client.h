// The non-client area: frames, caption bars, caption buttons and the menu bar's place.
// Internal to platform/core.
#pragma once

#include "platform/core/window_store.h"

namespace platform::wm {

struct FrameLayout {
    int frame = 0;   // thickness of the frame or border on each side
    RECT caption;    // window coordinates; empty without a caption
    RECT systemBox;  // in the caption
    RECT minimizeBox;
    RECT maximizeBox;
    RECT menuBar;  // empty without a menu
    RECT client;
};

FrameLayout LayoutFrame(const Window& w);
// Recomputes the client rectangle of a window from its rectangle, style and menu.
void LayoutNonClient(Window& w);
// WM_NCHITTEST default: p in window coordinates.
int HitTestFrame(const Window& w, POINT p);
// WM_NCPAINT default.
void PaintFrame(HWND hwnd);

}  // namespace platform::wm
