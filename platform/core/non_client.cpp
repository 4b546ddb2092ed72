// Frames and caption bars in the manner of Windows 3.1: a thick frame for sizeable windows, a
// dialog frame for dialogs, a one-pixel border, a caption with its system box and min/max boxes.
#include "platform/core/non_client.h"

#include "platform/core/geometry.h"
#include "platform/core/move_size.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/internal/draw_target.h"
#include "platform/internal/menu_bar.h"
#include "platform/menu.h"

namespace platform::wm {
namespace {

// Works out where the frame, caption, boxes, menu bar and client area of a window lie, then paints
// and hit-tests them from that one layout. LayoutFrame computes it afresh from rectangle, style
// and menu on each call; LayoutNonClient stores just the client part in the window. PaintFrame
// compares that stored part with a new layout and places the window again when they differ, before
// it draws anything. All coordinates count from the window's own top left corner.
bool HasCaption(const Window& w) {
    return IsTopLevel(w) && (w.style & WS_CAPTION) == WS_CAPTION;
}

// The thickest style wins, so the order of the tests matters: a window with both WS_THICKFRAME and
// WS_BORDER gets the sizing frame. Child windows get a plain border or nothing.
int FrameThickness(const Window& w) {
    if (!IsTopLevel(w)) return (w.style & WS_BORDER) ? GetSystemMetrics(SM_CXBORDER) : 0;
    if (w.style & WS_THICKFRAME) return GetSystemMetrics(SM_CXFRAME);
    // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so this comparison holds when the dialog
    // bit is set without the border bit.
    if ((w.style & DS_MODALFRAME) || (w.style & WS_CAPTION) == WS_DLGFRAME)
        return GetSystemMetrics(SM_CXDLGFRAME);
    if (w.style & WS_BORDER) return GetSystemMetrics(SM_CXBORDER);
    return 0;
}

bool Active(const Window& w) {
    return GetActiveWindow() == w.handle;
}

void Fill(HDC hdc, int left, int top, int right, int bottom, int colour) {
    RECT r{left, top, right, bottom};
    FillRect(hdc, &r, GetSysColorBrush(colour));
}

// Right and bottom are exclusive, so the four one-pixel strips lie inside the rectangle.
void Outline(HDC hdc, const RECT& r, int colour) {
    Fill(hdc, r.left, r.top, r.right, r.top + 1, colour);
    Fill(hdc, r.left, r.bottom - 1, r.right, r.bottom, colour);
    Fill(hdc, r.left, r.top, r.left + 1, r.bottom, colour);
    Fill(hdc, r.right - 1, r.top, r.right, r.bottom, colour);
}

// Later fills cover earlier ones: the two-pixel shadow on the right and bottom is drawn last and
// takes the corners it shares with the highlight.
void PaintCaptionBox(HDC hdc, const RECT& box) {
    Fill(hdc, box.left, box.top, box.right, box.bottom, COLOR_BTNFACE);
    Fill(hdc, box.left, box.top, box.right - 1, box.top + 1, COLOR_BTNHIGHLIGHT);
    Fill(hdc, box.left, box.top, box.left + 1, box.bottom - 1, COLOR_BTNHIGHLIGHT);
    Fill(hdc, box.left, box.bottom - 2, box.right, box.bottom, COLOR_BTNSHADOW);
    Fill(hdc, box.right - 2, box.top, box.right, box.bottom, COLOR_BTNSHADOW);
}

// Draws a triangle nine pixels wide and five high; the offset shifts it down, or up when negative,
// so that two fit in one box.
void PaintArrow(HDC hdc, const RECT& box, bool up, int offset) {
    // A box from 100 to 118 gives 218 / 2 - 1 = 108, so the base runs from 104 to 112.
    int cx = (box.left + box.right) / 2 - 1;
    int cy = (box.top + box.bottom) / 2 + offset;
    HGDIOBJ oldBrush = SelectObject(hdc, GetStockObject(BLACK_BRUSH));
    HGDIOBJ oldPen = SelectObject(hdc, GetStockObject(BLACK_PEN));
    POINT points[3];
    if (up) {
        points[0] = {cx - 4, cy + 2};
        points[1] = {cx + 4, cy + 2};
        points[2] = {cx, cy - 2};
    } else {
        points[0] = {cx - 4, cy - 2};
        points[1] = {cx + 4, cy - 2};
        points[2] = {cx, cy + 2};
    }
    Polygon(hdc, points, 3);
    SelectObject(hdc, oldPen);
    SelectObject(hdc, oldBrush);
}

// Each box that is present narrows the text rectangle, so the title is centred in the space left
// over and not in the whole caption.
void PaintCaption(HWND hwnd, const Window& w, HDC hdc, const FrameLayout& f) {
    bool active = Active(w);
    const RECT& c = f.caption;
    Fill(hdc, c.left, c.top, c.right, c.bottom - 1, active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    Fill(hdc, c.left, c.bottom - 1, c.right, c.bottom, COLOR_WINDOWFRAME);
    RECT text = c;
    text.bottom -= 1;
    if (!IsRectEmpty(&f.systemBox)) {
        const RECT& s = f.systemBox;
        Fill(hdc, s.left, s.top, s.right, s.bottom, COLOR_BTNFACE);
        Fill(hdc, s.right - 1, s.top, s.right, s.bottom, COLOR_WINDOWFRAME);
        int mid = (s.top + s.bottom) / 2;
        // The bar is filled three rows high, from mid - 1 to mid + 1, and the outline takes the
        // rows just outside it.
        Fill(hdc, s.left + 3, mid - 1, s.right - 4, mid + 2, COLOR_BTNHIGHLIGHT);
        Outline(hdc, RECT{s.left + 2, mid - 2, s.right - 3, mid + 3}, COLOR_WINDOWFRAME);
        text.left = s.right;
    }
    if (!IsRectEmpty(&f.minimizeBox)) {
        PaintCaptionBox(hdc, f.minimizeBox);
        PaintArrow(hdc, f.minimizeBox, false, 0);
        text.right = f.minimizeBox.left;
    }
    if (!IsRectEmpty(&f.maximizeBox)) {
        PaintCaptionBox(hdc, f.maximizeBox);
        // A maximized window shows an up and a down arrow, three pixels above and below the
        // middle.
        if (w.maximized) {
            PaintArrow(hdc, f.maximizeBox, true, -3);
            PaintArrow(hdc, f.maximizeBox, false, 3);
        } else {
            PaintArrow(hdc, f.maximizeBox, true, 0);
        }
        // The minimize box lies left of this one, so when both exist its edge already limits the
        // title.
        if (IsRectEmpty(&f.minimizeBox)) text.right = f.maximizeBox.left;
    }
    HGDIOBJ oldFont = SelectObject(hdc, GetStockObject(SYSTEM_FONT));
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    DrawText(hdc, w.text.c_str(), static_cast<int>(w.text.size()), &text,
             DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(hdc, oldFont);
    (void)hwnd;
}

}  // namespace

// Parts that the window lacks keep their empty rectangles, which painting and hit-testing rely on
// to skip them.
FrameLayout LayoutFrame(const Window& w) {
    FrameLayout f;
    int width = w.rect.right - w.rect.left;
    int height = w.rect.bottom - w.rect.top;
    // A minimized window has no frame at all: its whole rectangle is client area.
    if (w.minimized) {
        f.client = RECT{0, 0, width, height};
        return f;
    }
    f.frame = FrameThickness(w);
    int top = f.frame;
    if (HasCaption(w)) {
        // The caption's last row is the line between it and what follows.
        int captionHeight = GetSystemMetrics(SM_CYCAPTION);
        f.caption = RECT{f.frame, f.frame, width - f.frame, f.frame + captionHeight};
        int box = GetSystemMetrics(SM_CXSIZE);
        int boxHeight = captionHeight - 1;
        if (w.style & WS_SYSMENU)
            f.systemBox =
                RECT{f.caption.left, f.caption.top, f.caption.left + box, f.caption.top + boxHeight};
        // Boxes are placed from the right edge inwards. With a width of 200, a frame of 4 and
        // boxes of 18, maximize takes 178 to 196 and minimize 160 to 178; without a maximize box,
        // minimize moves to its place.
        int right = f.caption.right;
        if (w.style & WS_MAXIMIZEBOX) {
            f.maximizeBox = RECT{right - box, f.caption.top, right, f.caption.top + boxHeight};
            right -= box;
        }
        if (w.style & WS_MINIMIZEBOX)
            f.minimizeBox = RECT{right - box, f.caption.top, right, f.caption.top + boxHeight};
        top = f.caption.bottom;
    }
    HMENU menu = IsTopLevel(w) ? GetMenu(w.handle) : 0;
    if (menu) {
        // The height of the bar depends on the width it may fill, since it can wrap onto more
        // rows.
        int inner = width - 2 * f.frame;
        int bar = platform::menubar::Height(w.handle, menu, inner > 0 ? inner : 0);
        if (bar > 0) {
            f.menuBar = RECT{f.frame, top, width - f.frame, top + bar};
            top += bar;
        }
    }
    f.client = RECT{f.frame, top, width - f.frame, height - f.frame};
    // A window smaller than its frame would turn the rectangle inside out: a width of 6 with a
    // frame of 4 gives left 4 and right 2, so right is raised to 4.
    if (f.client.right < f.client.left) f.client.right = f.client.left;
    if (f.client.bottom < f.client.top) f.client.bottom = f.client.top;
    return f;
}

void LayoutNonClient(Window& w) {
    w.client = LayoutFrame(w).client;
}

int HitTestFrame(const Window& w, POINT p) {
    RECT whole{0, 0, w.rect.right - w.rect.left, w.rect.bottom - w.rect.top};
    if (!PtInRect(&whole, p)) return HTNOWHERE;
    if (w.minimized) return HTCAPTION;
    FrameLayout f = LayoutFrame(w);
    if (PtInRect(&f.client, p)) return HTCLIENT;
    // The boxes lie inside the caption and must be tested before it, or they would be reported as
    // HTCAPTION.
    if (PtInRect(&f.systemBox, p)) return HTSYSMENU;
    if (PtInRect(&f.minimizeBox, p)) return HTMINBUTTON;
    if (PtInRect(&f.maximizeBox, p)) return HTMAXBUTTON;
    if (PtInRect(&f.caption, p)) return HTCAPTION;
    if (PtInRect(&f.menuBar, p)) return HTMENU;
    // A maximized window keeps its thick frame, but its edges do not size.
    if ((w.style & WS_THICKFRAME) && !w.maximized)
        return SizingEdgeAt(whole.right, whole.bottom, f.frame, GetSystemMetrics(SM_CYCAPTION), p);
    return HTBORDER;
}

void PaintFrame(HWND hwnd) {
    Window* w = Find(hwnd);
    // A menu set during creation is drawn with everything else once the window is placed.
    if (!w || !w->placed) return;
    FrameLayout f = LayoutFrame(*w);
    if (!EqualRect(&f.client, &w->client)) {
        // The menu bar came, went or wrapped: the client area follows.
        PlaceWindow(hwnd, w->rect, true, w->maximized ? SIZE_MAXIMIZED : SIZE_RESTORED);
        // The window may be gone after being placed, so it is looked up again and its layout
        // computed anew.
        w = Find(hwnd);
        if (!w) return;
        f = LayoutFrame(*w);
    }
    bool hasCaption = !IsRectEmpty(&f.caption);
    if (f.frame == 0 && !hasCaption && IsRectEmpty(&f.menuBar)) return;
    HDC hdc = GetWindowDC(hwnd);
    if (!hdc) return;
    int width = w->rect.right - w->rect.left;
    int height = w->rect.bottom - w->rect.top;
    RECT whole{0, 0, width, height};
    if (f.frame == 1) {
        Outline(hdc, whole, COLOR_WINDOWFRAME);
    } else if (f.frame > 1) {
        // Sizing frames take the border colours, dialog frames those of the caption.
        int band = (w->style & WS_THICKFRAME) ? (Active(*w) ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER)
                                              : (Active(*w) ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
        int k = f.frame;
        Fill(hdc, 0, 0, width, k, band);
        Fill(hdc, 0, height - k, width, height, band);
        Fill(hdc, 0, 0, k, height, band);
        Fill(hdc, width - k, 0, width, height, band);
        Outline(hdc, whole, COLOR_WINDOWFRAME);
        // The inner line is the innermost pixel of the band: with k = 4 it runs along column 3,
        // and the client area or caption starts at 4.
        Outline(hdc, RECT{k - 1, k - 1, width - k + 1, height - k + 1}, COLOR_WINDOWFRAME);
    }
    if (hasCaption) PaintCaption(hwnd, *w, hdc, f);
    if (!IsRectEmpty(&f.menuBar)) platform::menubar::Paint(hwnd, GetMenu(hwnd), hdc, f.menuBar);
    ReleaseDC(hwnd, hdc);
    NoteDrawn(TopLevelOf(hwnd));
}

}  // namespace platform::wm
