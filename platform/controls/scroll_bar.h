// The scroll bars that controls with WS_VSCROLL / WS_HSCROLL draw inside their client area and
// answer themselves: arrows, a track and a square thumb, as in Windows 3.1. Internal to
// platform/controls.
#pragma once

#include "platform/controls.h"
#include "platform/types.h"

namespace platform::controls {

struct ScrollRange {
    int last = 0;  // the largest position (0: nothing to scroll)
    int pos = 0;
};

struct ScrollBarLayout {
    bool vertical = false;
    bool horizontal = false;
    RECT verticalBar;
    RECT horizontalBar;
    RECT inside;  // the client area less the bars
};

ScrollBarLayout LayoutScrollBars(const RECT& client, bool vertical, bool horizontal);

void PaintScrollBar(HDC hdc, const RECT& bar, bool vertical, const ScrollRange& range);

// The part under the point: SB_LINEUP, SB_LINEDOWN, SB_PAGEUP, SB_PAGEDOWN or SB_THUMBTRACK (the
// thumb); SB_ENDSCROLL when nothing is to be scrolled.
UINT ScrollBarHit(const RECT& bar, bool vertical, const ScrollRange& range, POINT p);

// The position that puts the thumb's leading edge at `offset` pixels into the track.
int ScrollPositionAt(const RECT& bar, bool vertical, const ScrollRange& range, int offset);
// Where the thumb's leading edge is, in pixels into the track.
int ThumbOffset(const RECT& bar, bool vertical, const ScrollRange& range);

// A mouse press on a bar, followed until the button goes up: the control's own WM_VSCROLL or
// WM_HSCROLL messages are sent to it (lParam low word the position for the thumb codes). An arrow
// or the track held down repeats, on the control's timer REPEAT_TIMER.
class ScrollBarTracker {
public:
    static constexpr UINT REPEAT_TIMER = 0x5B01;

    // True when the point is on one of the bars (the press is then the tracker's).
    bool Press(HWND control, const ScrollBarLayout& layout, const ScrollRange& vertical,
               const ScrollRange& horizontal, POINT p);
    // True from a press on a bar until the release (the control passes its mouse moves, its
    // repeat timer and the release).
    bool Active() const { return dragging_ || repeating_; }
    void Move(HWND control, const ScrollBarLayout& layout, const ScrollRange& vertical,
              const ScrollRange& horizontal, POINT p);
    void Repeat(HWND control, const ScrollBarLayout& layout, const ScrollRange& vertical,
                const ScrollRange& horizontal);
    void Release(HWND control);

private:
    bool dragging_ = false;
    bool repeating_ = false;
    bool vertical_ = false;
    UINT part_ = SB_ENDSCROLL;
    int grab_ = 0;
    int lastPos_ = 0;
};

}  // namespace platform::controls
