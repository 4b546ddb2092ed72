/*
 * Lays out, paints and hit-tests scroll bars drawn inside a control's client area, and follows the
 * mouse on them. The geometry functions take a bar rectangle and a range and keep nothing, so
 * painting and hit testing agree as long as both get the same values. The tracker holds the state
 * of one press and never scrolls anything itself: it sends scroll messages to the control, which
 * changes its position and passes the new range in on the next call. Press starts this, Move or
 * Repeat continues it, and Release ends it.
 */
#include "platform/controls/scroll_bar.h"

#include <algorithm>

#include "platform/controls/control_support.h"

namespace platform::controls {
namespace {

int Size() {
    return GetSystemMetrics(SM_CXVSCROLL);
}

int Length(const RECT& bar, bool vertical) {
    return vertical ? bar.bottom - bar.top : bar.right - bar.left;
}
int Thickness(const RECT& bar, bool vertical) {
    return vertical ? bar.right - bar.left : bar.bottom - bar.top;
}
// Square unless the bar is too short, when the two arrows share it: a bar 16 wide and 20 long gets
// arrows of 10 and no track.
int ArrowLength(const RECT& bar, bool vertical) {
    return std::min(Thickness(bar, vertical), Length(bar, vertical) / 2);
}
int TrackLength(const RECT& bar, bool vertical) {
    return Length(bar, vertical) - 2 * ArrowLength(bar, vertical);
}
// The thumb is square, whatever the size of the content. A track shorter than that has none: a bar
// 16 wide and 40 long has a track of 8, so the length is 0.
int ThumbLength(const RECT& bar, bool vertical) {
    int track = TrackLength(bar, vertical);
    return track >= Thickness(bar, vertical) ? Thickness(bar, vertical) : 0;
}

// The part of a bar from `from` to `to` pixels along it.
RECT Segment(const RECT& bar, bool vertical, int from, int to) {
    if (vertical) return RECT{bar.left, bar.top + from, bar.right, bar.top + to};
    return RECT{bar.left + from, bar.top, bar.left + to, bar.bottom};
}

void PaintButton(HDC hdc, const RECT& r) {
    FillSolid(hdc, r, GetSysColor(COLOR_BTNFACE));
    FrameRect(hdc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
    RECT inner = r;
    InflateRect(&inner, -1, -1);
    DrawEdge3D(hdc, inner, true);
}

// direction: 0 up, 1 down, 2 left, 3 right
void PaintArrow(HDC hdc, const RECT& r, int direction, bool enabled) {
    PaintButton(hdc, r);
    int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    COLORREF colour = GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    // Four lines of 1, 3, 5 and 7 pixels, from the tip to the base, make the triangle.
    for (int i = 0; i < 4; ++i) {
        RECT line;
        switch (direction) {
            case 0: line = RECT{cx - i, cy - 2 + i, cx + i + 1, cy - 1 + i}; break;
            case 1: line = RECT{cx - i, cy + 1 - i, cx + i + 1, cy + 2 - i}; break;
            case 2: line = RECT{cx - 2 + i, cy - i, cx - 1 + i, cy + i + 1}; break;
            default: line = RECT{cx + 1 - i, cy - i, cx + 2 - i, cy + i + 1}; break;
        }
        FillSolid(hdc, line, colour);
    }
}

}  // namespace

ScrollBarLayout LayoutScrollBars(const RECT& client, bool vertical, bool horizontal) {
    ScrollBarLayout layout;
    layout.vertical = vertical;
    layout.horizontal = horizontal;
    layout.inside = client;
    int size = Size();
    // In a client area narrower than a bar, the bar takes the whole width and the inside becomes
    // empty instead of negative.
    if (vertical) layout.inside.right = std::max(client.left, client.right - size);
    if (horizontal) layout.inside.bottom = std::max(client.top, client.bottom - size);
    // A bar that is not wanted comes out with no thickness. With both, each stops short of the
    // corner: a client of 100 by 80 with bars of 16 gives an inside of 84 by 64 and leaves a 16 by
    // 16 corner to neither.
    layout.verticalBar = RECT{layout.inside.right, client.top, client.right, layout.inside.bottom};
    layout.horizontalBar = RECT{client.left, layout.inside.bottom, layout.inside.right, client.bottom};
    return layout;
}

// Scales the position to the room the thumb can move in. A bar 16 wide and 200 long has a track of
// 168 and room for 152, so position 5 of 20 lies at 152 * 5 / 20 = 38. The product is formed in 64
// bits so that it cannot overflow.
int ThumbOffset(const RECT& bar, bool vertical, const ScrollRange& range) {
    int room = TrackLength(bar, vertical) - ThumbLength(bar, vertical);
    if (range.last <= 0 || room <= 0) return 0;
    return static_cast<int>(static_cast<long long>(room) * std::clamp(range.pos, 0, range.last) / range.last);
}

// The inverse of ThumbOffset, rounded to the nearest position by adding half the room: with room
// 152 and last 20, offset 42 gives (840 + 76) / 152 = 6. Offsets beyond the track are clamped, so
// dragging past an end gives the first or last position.
int ScrollPositionAt(const RECT& bar, bool vertical, const ScrollRange& range, int offset) {
    int room = TrackLength(bar, vertical) - ThumbLength(bar, vertical);
    if (range.last <= 0 || room <= 0) return 0;
    offset = std::clamp(offset, 0, room);
    return static_cast<int>((static_cast<long long>(offset) * range.last + room / 2) / room);
}

void PaintScrollBar(HDC hdc, const RECT& bar, bool vertical, const ScrollRange& range) {
    if (IsRectEmpty(&bar)) return;
    int arrow = ArrowLength(bar, vertical), length = Length(bar, vertical);
    bool enabled = range.last > 0;
    PaintArrow(hdc, Segment(bar, vertical, 0, arrow), vertical ? 0 : 2, enabled);
    PaintArrow(hdc, Segment(bar, vertical, length - arrow, length), vertical ? 1 : 3, enabled);
    RECT track = Segment(bar, vertical, arrow, length - arrow);
    FillRect(hdc, &track, GetSysColorBrush(COLOR_SCROLLBAR));
    // The track's edges against the arrows, as the frame of the whole bar.
    FrameRect(hdc, &bar, GetSysColorBrush(COLOR_WINDOWFRAME));
    // Drawn last, over the track and the frame. With nothing to scroll there is no thumb and the
    // arrows are grey.
    int thumb = ThumbLength(bar, vertical);
    if (enabled && thumb > 0) {
        int at = arrow + ThumbOffset(bar, vertical, range);
        PaintButton(hdc, Segment(bar, vertical, at, at + thumb));
    }
}

// The same codes serve a horizontal bar, where "up" means left. Without a thumb the last two tests
// meet at one point, so the track still pages both ways.
UINT ScrollBarHit(const RECT& bar, bool vertical, const ScrollRange& range, POINT p) {
    if (!PtInRect(&bar, p) || range.last <= 0) return SB_ENDSCROLL;
    int along = vertical ? p.y - bar.top : p.x - bar.left;
    int arrow = ArrowLength(bar, vertical), length = Length(bar, vertical);
    if (along < arrow) return SB_LINEUP;
    if (along >= length - arrow) return SB_LINEDOWN;
    int thumbAt = arrow + ThumbOffset(bar, vertical, range);
    if (along < thumbAt) return SB_PAGEUP;
    if (along >= thumbAt + ThumbLength(bar, vertical)) return SB_PAGEDOWN;
    return SB_THUMBTRACK;
}

// True tells the control to do nothing more with the press. That includes the corner between two
// bars and a bar with nothing to scroll, where no tracking starts.
bool ScrollBarTracker::Press(HWND control, const ScrollBarLayout& layout, const ScrollRange& vertical,
                             const ScrollRange& horizontal, POINT p) {
    bool onVertical = layout.vertical && PtInRect(&layout.verticalBar, p);
    bool onHorizontal = layout.horizontal && PtInRect(&layout.horizontalBar, p);
    if (!onVertical && !onHorizontal) {
        RECT corner{layout.inside.right, layout.inside.bottom, layout.verticalBar.right,
                    layout.horizontalBar.bottom};
        return layout.vertical && layout.horizontal && PtInRect(&corner, p);
    }
    const RECT& bar = onVertical ? layout.verticalBar : layout.horizontalBar;
    const ScrollRange& range = onVertical ? vertical : horizontal;
    UINT part = ScrollBarHit(bar, onVertical, range, p);
    if (part == SB_ENDSCROLL) return true;
    UINT msg = onVertical ? WM_VSCROLL : WM_HSCROLL;
    vertical_ = onVertical;
    if (part != SB_THUMBTRACK) {
        // The state, capture and timer are set before the message goes out, because the control
        // handles it inside SendMessage. The first step is thus immediate, and repeats begin after
        // 400 milliseconds.
        repeating_ = true;
        part_ = part;
        SetCapture(control);
        SetTimer(control, REPEAT_TIMER, 400, nullptr);
        SendMessage(control, msg, part, 0);
        return true;
    }
    dragging_ = true;
    int along = onVertical ? p.y - bar.top : p.x - bar.left;
    // How far into the thumb the press was, so that the thumb does not jump to the pointer. With
    // the arrow 16 long and the thumb at 38, a press at 60 gives 6; moving to 64 then asks for
    // offset 64 - 16 - 6 = 42.
    grab_ = along - ArrowLength(bar, onVertical) - ThumbOffset(bar, onVertical, range);
    lastPos_ = range.pos;
    SetCapture(control);
    return true;
}

void ScrollBarTracker::Move(HWND control, const ScrollBarLayout& layout, const ScrollRange& vertical,
                            const ScrollRange& horizontal, POINT p) {
    if (!dragging_) return;  // a held arrow or track follows the mouse on its timer
    const RECT& bar = vertical_ ? layout.verticalBar : layout.horizontalBar;
    const ScrollRange& range = vertical_ ? vertical : horizontal;
    int along = vertical_ ? p.y - bar.top : p.x - bar.left;
    int pos = ScrollPositionAt(bar, vertical_, range, along - ArrowLength(bar, vertical_) - grab_);
    // Several pixels may map to one position; the control hears only of changes.
    if (pos == lastPos_) return;
    lastPos_ = pos;
    SendMessage(control, vertical_ ? WM_VSCROLL : WM_HSCROLL, SB_THUMBTRACK,
                MAKELPARAM(static_cast<WORD>(pos), 0));
}

// Repeats the held part while the mouse is still on it; faster after the first delay.
void ScrollBarTracker::Repeat(HWND control, const ScrollBarLayout& layout, const ScrollRange& vertical,
                              const ScrollRange& horizontal) {
    // A timer message already queued can still arrive after KillTimer.
    if (!repeating_) return;
    // The release went elsewhere (the capture was taken away): stop here.
    if (GetCapture() != control || GetKeyState(VK_LBUTTON) >= 0) return Release(control);
    SetTimer(control, REPEAT_TIMER, 50, nullptr);
    POINT p;
    GetCursorPos(&p);
    ScreenToClient(control, &p);
    const RECT& bar = vertical_ ? layout.verticalBar : layout.horizontalBar;
    // Tested against the current range, so paging pauses once the thumb reaches the pointer. The
    // timer keeps running, so moving back onto the held part resumes it.
    if (ScrollBarHit(bar, vertical_, vertical_ ? vertical : horizontal, p) != part_) return;
    SendMessage(control, vertical_ ? WM_VSCROLL : WM_HSCROLL, part_, 0);
}

// The flags are cleared before any message is sent, so a nested call returns at once. A drag ends
// with its final position in SB_THUMBPOSITION; SB_ENDSCROLL follows in either case.
void ScrollBarTracker::Release(HWND control) {
    if (!dragging_ && !repeating_) return;
    bool dragged = dragging_;
    dragging_ = repeating_ = false;
    KillTimer(control, REPEAT_TIMER);
    if (GetCapture() == control) ReleaseCapture();
    UINT msg = vertical_ ? WM_VSCROLL : WM_HSCROLL;
    if (dragged) SendMessage(control, msg, SB_THUMBPOSITION, MAKELPARAM(static_cast<WORD>(lastPos_), 0));
    SendMessage(control, msg, SB_ENDSCROLL, 0);
}

}  // namespace platform::controls
