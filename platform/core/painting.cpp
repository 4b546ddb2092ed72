// Update regions (one bounding rectangle per window), WM_PAINT, BeginPaint/EndPaint and the
// draw targets the GDI draws through. A parent's paint is not clipped by its children, so an
// invalidation reaches the children it covers and they paint after their parent.
#include "platform/core/painting.h"

#include <algorithm>
#include <cstring>

#include "platform/backend/backend.h"
#include "platform/core/geometry.h"
#include "platform/core/non_client.h"
#include "platform/gdi.h"
#include "platform/internal/deferred_text.h"
#include "platform/internal/draw_target.h"

namespace platform::wm {
namespace {

// Tracks what each window still has to redraw and feeds it to the message loop. Invalidate and
// MarkAllDirty set flags on the window, TakePaintMessage finds the next flagged one, and
// BeginPaint clears the flags and hands out a clipped device context. Drawing lands in the surface
// of the top-level window, which GetDrawTarget locates, and NoteDrawn passes that surface to the
// backend. Handlers run in between, so windows are looked up again after a message has been sent.
bool NeedsPaint(const Window& w) {
    return w.invalid || w.frameDirty;
}

// UpdateWindow needs this check because it sends WM_PAINT directly; NextToPaint skips hidden and
// minimized windows by itself.
bool Paintable(const Window& w) {
    HWND top = TopLevelOf(w.handle);
    const Window* t = Find(top);
    return t && !t->minimized && IsReallyVisible(w.handle);
}

// Depth first, the parent before its children. A hidden window ends the search for everything
// below it, while one that merely fails the filter does not.
HWND FirstNeedingPaint(HWND hwnd, HWND filter) {
    const Window* w = Find(hwnd);
    if (!w || !w->visible) return 0;
    if (NeedsPaint(*w) && (filter == 0 || filter == hwnd)) return hwnd;
    for (HWND child : w->children)
        if (HWND found = FirstNeedingPaint(child, filter)) return found;
    return 0;
}

HWND NextToPaint(HWND filter) {
    for (HWND top : TopLevels()) {
        const Window* t = Find(top);
        if (!t || t->minimized) continue;
        if (HWND found = FirstNeedingPaint(top, filter)) return found;
    }
    return 0;
}

// The area is in client coordinates of w and is clipped to them for w itself, but the children are
// tested against the unclipped area.
void Invalidate(Window& w, const RECT& area, bool erase) {
    RECT bounds = ClientBounds(w);
    RECT part;
    if (IntersectRect(&part, &area, &bounds)) {
        if (w.invalid) {
            // The union also covers the gap between two areas: {0,0,10,10} and {20,20,30,30}
            // become {0,0,30,30}.
            UnionRect(&w.update, &w.update, &part);
        } else {
            w.update = part;
            w.invalid = true;
        }
        w.erase = w.erase || erase;
    }
    for (HWND childHandle : w.children) {
        Window* child = Find(childHandle);
        if (!child || !child->visible) continue;
        RECT covered;
        if (!IntersectRect(&covered, &area, &child->rect)) continue;
        // A client area that does not start at 0,0 means the child has a frame, which is then
        // redrawn whole.
        if (child->client.left > 0 || child->client.top > 0) child->frameDirty = true;
        // From the parent's client coordinates to the child's: with the child at 50,40 and its
        // client area at 1,1, the point 60,50 becomes 9,9.
        OffsetRect(&covered, -child->rect.left - child->client.left, -child->rect.top - child->client.top);
        Invalidate(*child, covered, erase);
    }
}

void MarkAllDirty(Window& w) {
    w.frameDirty = true;
    Invalidate(w, ClientBounds(w), true);
    // Invalidate passes over hidden children; this recursion marks them as well.
    for (HWND child : w.children)
        if (Window* c = Find(child)) MarkAllDirty(*c);
}

// Sends WM_NCPAINT, which draws the whole frame: a changed title goes with it.
void PaintFrameNow(HWND hwnd, Window& w) {
    // Cleared before the message goes out, so that a change made while the frame is drawn marks it
    // again.
    w.frameDirty = false;
    w.titleChanged = false;
    SendMessage(hwnd, WM_NCPAINT, 0, 0);
}

// A title that changes with every block of a reply would otherwise redraw the frame for every
// paint: a changed title is drawn once the backend's next frame is due (at once when none waits),
// and before anything reads the surface.
void PaintChangedTitles(bool frameDue) {
    if (!frameDue) return;
    // Walks a copy of the list, since a handler of WM_NCPAINT may open or close windows.
    for (HWND top : std::vector<HWND>(TopLevels())) {
        Window* w = Find(top);
        if (w && w->titleChanged && w->visible && !w->minimized) PaintFrameNow(top, *w);
    }
}

}  // namespace

void PaintChangedTitlesNow() {
    PaintChangedTitles(true);
}

bool PaintPending() {
    return NextToPaint(0) != 0;
}

bool TakePaintMessage(MSG* msg, HWND filter, UINT first, UINT last) {
    // With a filter that leaves out WM_PAINT nothing is drawn here, not even a frame.
    if (!(first == 0 && last == 0) && (WM_PAINT < first || WM_PAINT > last)) return false;
    while (HWND hwnd = NextToPaint(filter)) {
        Window* w = Find(hwnd);
        if (w->invalid) {
            *msg = MSG{hwnd, WM_PAINT, 0, 0, 0, {}};
            // The window stays invalid until its handler calls BeginPaint or the area is
            // validated.
            return true;
        }
        // Only the frame (activation, a new menu): drawn at once, the client is left alone.
        PaintFrameNow(hwnd, *w);
    }
    PaintChangedTitles(backend::Current().FrameDue());
    return false;
}

void InvalidateWholeWindow(HWND hwnd) {
    if (Window* w = Find(hwnd)) MarkAllDirty(*w);
}

void InvalidateParentArea(HWND parent, const RECT& area) {
    if (Window* p = Find(parent)) Invalidate(*p, area, true);
}

int SurfaceWidth(const Window& w) {
    return w.rect.right - w.rect.left;
}

int SurfaceHeight(const Window& w) {
    return w.rect.bottom - w.rect.top;
}

void CreateSurface(Window& w) {
    w.surface.Create(SurfaceWidth(w), SurfaceHeight(w), backend::Current().Scale());
}

void ResizeSurface(Window& w) {
    if (!w.surface) return CreateSurface(w);
    w.surface.Resize(SurfaceWidth(w), SurfaceHeight(w));
}

// Gives the surface with origin and clip in coordinates of the top-level window. A hidden or fully
// covered-off window still succeeds, with an empty clip, so callers can draw without any effect.
// The surface stays owned by the window.
bool GetDrawTarget(HWND hwnd, bool wholeWindow, DrawTarget* out) {
    Window* w = Find(hwnd);
    if (!w || !out) return false;
    Window* top = Find(TopLevelOf(hwnd));
    if (!top || !top->surface) return false;
    POINT origin = wholeWindow ? WindowOriginInTop(*w) : ClientOriginInTop(*w);
    RECT clip;
    if (wholeWindow) {
        clip = RECT{origin.x, origin.y, origin.x + (w->rect.right - w->rect.left),
                    origin.y + (w->rect.bottom - w->rect.top)};
    } else {
        clip = RECT{origin.x, origin.y, origin.x + (w->client.right - w->client.left),
                    origin.y + (w->client.bottom - w->client.top)};
    }
    // Clipped to the client areas of every ancestor; a hidden child draws nothing.
    for (Window* a = w; a && a->parent; a = Find(a->parent)) {
        Window* parent = Find(a->parent);
        if (!a->visible || !parent) {
            SetRectEmpty(&clip);
            break;
        }
        POINT po = ClientOriginInTop(*parent);
        RECT pc{po.x, po.y, po.x + (parent->client.right - parent->client.left),
                po.y + (parent->client.bottom - parent->client.top)};
        // Once nothing is left of the clip, further ancestors cannot bring any of it back.
        if (!IntersectRect(&clip, &clip, &pc)) break;
    }
    out->surface = top->surface.get();
    out->originX = origin.x;
    out->originY = origin.y;
    out->clip = clip;
    out->topLevel = top->handle;
    return true;
}

void NoteDrawn(HWND topLevel) {
    Window* top = Find(topLevel);
    if (top && top->surface) backend::Current().Present(topLevel, top->surface.get());
}

}  // namespace platform::wm

using platform::wm::Find;
using platform::wm::Window;

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
    Window* w = Find(hwnd);
    if (!w || !ps) return 0;
    *ps = PAINTSTRUCT{};
    // Balanced by the ShowCaret in EndPaint.
    HideCaret(hwnd);
    if (w->frameDirty) {
        platform::wm::PaintFrameNow(hwnd, *w);
        w = Find(hwnd);
        if (!w) return 0;
    }
    // The state is copied and cleared before WM_ERASEBKGND is sent, so an invalidation made by
    // that handler is kept for the next paint.
    bool erase = w->invalid && w->erase;
    RECT area = w->invalid ? w->update : RECT{};
    w->invalid = false;
    w->erase = false;
    SetRectEmpty(&w->update);
    HDC hdc = GetDC(hwnd);
    if (!hdc) return 0;
    // If just the frame was dirty the area is empty, and the clip keeps the handler from drawing
    // in the client area.
    IntersectClipRect(hdc, area.left, area.top, area.right, area.bottom);
    ps->hdc = hdc;
    ps->rcPaint = area;
    // A handler that returns 0 has not erased, so fErase becomes TRUE and leaves the background to
    // the painter.
    if (erase) ps->fErase = SendMessage(hwnd, WM_ERASEBKGND, hdc, 0) ? FALSE : TRUE;
    return hdc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
    if (ps && ps->hdc) ReleaseDC(hwnd, ps->hdc);
    ShowCaret(hwnd);
    platform::wm::NoteDrawn(platform::wm::TopLevelOf(hwnd));
    return TRUE;
}

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    if (hwnd == 0) {
        // The same rectangle is applied in the client coordinates of each top-level window.
        for (HWND top : platform::wm::TopLevels()) InvalidateRect(top, rect, erase);
        return TRUE;
    }
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    platform::wm::Invalidate(*w, rect ? *rect : platform::wm::ClientBounds(*w), erase != FALSE);
    return TRUE;
}

// Validating a part changes nothing: with {0,0,10,10} pending, {0,0,10,5} leaves all of it, while
// {0,0,20,20} clears it.
BOOL ValidateRect(HWND hwnd, const RECT* rect) {
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    RECT rest;
    // The update area is one rectangle: it goes once the validated part covers it.
    if (!rect || (IntersectRect(&rest, &w->update, rect) && EqualRect(&rest, &w->update))) {
        w->invalid = false;
        w->erase = false;
        SetRectEmpty(&w->update);
    }
    return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL) {
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    if (rect) *rect = w->invalid ? w->update : RECT{};
    return w->invalid ? TRUE : FALSE;
}

// Paints at once without going through the queue, the window first and then its children.
BOOL UpdateWindow(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    if (platform::wm::NeedsPaint(*w) && platform::wm::Paintable(*w)) SendMessage(hwnd, WM_PAINT, 0, 0);
    w = Find(hwnd);
    if (!w) return TRUE;
    // Copied because painting a child may change the list.
    std::vector<HWND> children = w->children;
    for (HWND child : children) UpdateWindow(child);
    return TRUE;
}
