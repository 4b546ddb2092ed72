// Device contexts and their attributes, clipping and saved states.
#include "platform/gdi/device_context.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "platform/gdi/objects.h"
#include "platform/internal/deferred_text.h"
#include "platform/internal/draw_target.h"
#include "platform/window.h"

namespace platform::gdi {
namespace {

// Context handles live apart from object handles, so that a mixed-up handle finds nothing.
constexpr HDC FIRST_DC = 0x4000;

// Slot i belongs to handle FIRST_DC + i. Freed slots stay in place as null pointers, because
// erasing one would shift the handles of those after it.
std::vector<std::unique_ptr<DeviceContext>>& Contexts() {
    static std::vector<std::unique_ptr<DeviceContext>> contexts;
    return contexts;
}

// Gives the context its initial objects and puts it in the first free slot, so a freed handle
// value can come back for another context. Returns 0 when the table is full.
HDC AddContext(std::unique_ptr<DeviceContext> dc) {
    dc->state.brush = GetStockObject(WHITE_BRUSH);
    dc->state.pen = GetStockObject(BLACK_PEN);
    dc->state.font = dc->defaultFont ? dc->defaultFont : GetStockObject(SYSTEM_FONT);
    auto& contexts = Contexts();
    for (std::size_t i = 0; i < contexts.size(); ++i) {
        if (!contexts[i]) {
            contexts[i] = std::move(dc);
            return static_cast<HDC>(FIRST_DC + i);
        }
    }
    if (contexts.size() >= 0xFFFF - FIRST_DC) return 0;
    contexts.push_back(std::move(dc));
    return static_cast<HDC>(FIRST_DC + contexts.size() - 1);
}

void FreeContext(HDC hdc) {
    DeviceContext* dc = FindDC(hdc);
    if (!dc) return;
    // The callback runs while the handle still finds the context. The default font goes last, once
    // no context state refers to it as its own.
    if (dc->device.onDelete) dc->device.onDelete();
    HFONT deviceFont = dc->defaultFont;
    Contexts()[hdc - FIRST_DC].reset();
    if (deviceFont) DestroyObject(deviceFont);
}

// The screen's pixels are not kept: drawing on it is measured, then dropped.
cairo_surface_t* ScreenSurface() {
    static cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    return surface;
}

// Where a context lands on its surface at this moment. `visible` counts only when `limited` is
// set.
struct Placement {
    cairo_surface_t* surface = nullptr;
    int originX = 0;
    int originY = 0;
    RECT visible;  // surface coordinates
    bool limited = false;
};

// Window targets are looked up again on each call and not stored in the context, so a long-held DC
// follows changes of surface, origin and clip. False means there is nothing to draw on.
bool Place(const DeviceContext& dc, Placement* out) {
    switch (dc.kind) {
        case DeviceContext::Kind::Screen: out->surface = ScreenSurface(); return true;
        case DeviceContext::Kind::Surface: out->surface = dc.device.surface; return out->surface != nullptr;
        case DeviceContext::Kind::Window: {
            wm::DrawTarget target;
            if (!wm::GetDrawTarget(dc.window, dc.wholeWindow, &target) || !target.surface) return false;
            out->surface = target.surface;
            out->originX = target.originX;
            out->originY = target.originY;
            out->visible = target.clip;
            out->limited = true;
            return true;
        }
    }
    return false;
}

void AddRects(cairo_t* cr, const std::vector<RECT>& rects) {
    for (const RECT& r : rects)
        if (r.right > r.left && r.bottom > r.top)
            cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// Parts of `r` outside `hole`.
void Subtract(const RECT& r, const RECT& hole, std::vector<RECT>* out) {
    RECT cut;
    if (!IntersectRect(&cut, &r, &hole)) {
        out->push_back(r);
        return;
    }
    // The bands above and below the cut take the full width, the side pieces only the height of
    // the cut, so no pieces overlap. Taking {2,3,5,6} out of {0,0,10,10} leaves {0,0,10,3},
    // {0,6,10,10}, {0,3,2,6} and {5,3,10,6}.
    if (r.top < cut.top) out->push_back(RECT{r.left, r.top, r.right, cut.top});
    if (cut.bottom < r.bottom) out->push_back(RECT{r.left, cut.bottom, r.right, r.bottom});
    if (r.left < cut.left) out->push_back(RECT{r.left, cut.top, cut.left, cut.bottom});
    if (cut.right < r.right) out->push_back(RECT{cut.right, cut.top, r.right, cut.bottom});
}

// The drawable area relative to the DC's origin, before the viewport. For a window, a visible part
// {110,60,310,160} with origin (100,50) becomes {10,10,210,110}. Empty when the context has no
// target.
RECT DeviceBounds(const DeviceContext& dc) {
    Placement p;
    if (!Place(dc, &p)) return RECT{};
    if (p.limited) {
        RECT r = p.visible;
        OffsetRect(&r, -p.originX, -p.originY);
        return r;
    }
    if (dc.kind == DeviceContext::Kind::Surface) return RECT{0, 0, dc.device.width, dc.device.height};
    return RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

int RegionKind(const std::vector<RECT>& rects) {
    int count = 0;
    for (const RECT& r : rects)
        if (!IsRectEmpty(&r)) ++count;
    return count == 0 ? 1 : count == 1 ? 2 : 3;  // NULLREGION, SIMPLEREGION, COMPLEXREGION
}

// An unset clip is replaced by the device bounds, which gives the clip functions a rectangle to
// cut from. A set but empty clip stays empty.
std::vector<RECT> CurrentClip(const DeviceContext& dc) {
    if (dc.state.clip) return *dc.state.clip;
    return {DeviceBounds(dc)};
}

RECT ToDevice(const DeviceContext& dc, int left, int top, int right, int bottom) {
    RECT r{left, top, right, bottom};
    OffsetRect(&r, dc.state.viewport.x, dc.state.viewport.y);
    return r;
}

}  // namespace

// Returns null for handles out of range and for freed slots. The pointer stays good while the
// table grows, since the contexts are held through unique_ptr, but not after FreeContext.
DeviceContext* FindDC(HDC hdc) {
    auto& contexts = Contexts();
    if (hdc < FIRST_DC || hdc - FIRST_DC >= static_cast<int>(contexts.size())) return nullptr;
    return contexts[hdc - FIRST_DC].get();
}

// Kept text is drawn before anything else, even if the handle proves bad, so that it cannot land
// on top of this operation. If no context or target is found, cr_ stays null; check Ready() before
// using the painter.
Painter::Painter(HDC hdc, Deferred deferred) : dc_(FindDC(hdc)) {
    if (deferred == Deferred::Draw) DrawDeferredText();
    if (!dc_) return;
    Placement p;
    if (!Place(*dc_, &p)) return;
    cr_.reset(cairo_create(p.surface));
    cairo_t* cr = cr_.get();
    if (p.limited) {
        // The order of clips and translations matters: the visible part is in surface coordinates,
        // the DC's clip is relative to its origin, and the caller draws in viewport coordinates.
        // Moving a translation above a clip would shift that clip.
        cairo_rectangle(cr, p.visible.left, p.visible.top, p.visible.right - p.visible.left,
                        p.visible.bottom - p.visible.top);
        cairo_clip(cr);
    }
    cairo_translate(cr, p.originX, p.originY);
    if (dc_->state.clip) {
        // With an empty list the path is empty too, and clipping to it hides everything, as an
        // empty clip should.
        AddRects(cr, *dc_->state.clip);
        cairo_clip(cr);
    }
    cairo_translate(cr, dc_->state.viewport.x, dc_->state.viewport.y);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
}

const FontFace& Painter::Face() const {
    return FaceOf(dc_->state.font);
}

void SetSourceColour(cairo_t* cr, COLORREF colour) {
    cairo_set_source_rgb(cr, GetRValue(colour) / 255.0, GetGValue(colour) / 255.0, GetBValue(colour) / 255.0);
}

// The surface pointer is stored as given; releasing what belongs to it is left to the device's
// onDelete callback. A default font is made only when the device names a face.
HDC CreateSurfaceDC(const SurfaceDevice& device) {
    if (!device.surface) return 0;
    auto dc = std::make_unique<DeviceContext>();
    dc->kind = DeviceContext::Kind::Surface;
    dc->device = device;
    if (device.defaultFont.lfFaceName[0]) dc->defaultFont = MakeFont(device.defaultFont, true);
    return AddContext(std::move(dc));
}

// Swaps the surface under a living context. The state, font, size and resolution stay as they
// were, so the new surface should match the old one's dimensions.
BOOL SetSurfaceOfDC(HDC hdc, cairo_surface_t* surface) {
    DeviceContext* dc = FindDC(hdc);
    if (!dc || dc->kind != DeviceContext::Kind::Surface || !surface) return FALSE;
    dc->device.surface = surface;
    return TRUE;
}

}  // namespace platform::gdi

using namespace platform::gdi;

namespace {

HDC WindowContext(HWND hwnd, bool wholeWindow) {
    if (hwnd == 0) {
        auto dc = std::make_unique<DeviceContext>();
        dc->kind = DeviceContext::Kind::Screen;
        return AddContext(std::move(dc));
    }
    platform::wm::DrawTarget target;
    // The target is fetched only to reject windows that have none; Place asks for it again at each
    // drawing.
    if (!platform::wm::GetDrawTarget(hwnd, wholeWindow, &target)) return 0;
    auto dc = std::make_unique<DeviceContext>();
    dc->kind = DeviceContext::Kind::Window;
    dc->window = hwnd;
    dc->wholeWindow = wholeWindow;
    return AddContext(std::move(dc));
}

}  // namespace

HDC GetDC(HWND hwnd) {
    return WindowContext(hwnd, false);
}
HDC GetWindowDC(HWND hwnd) {
    return WindowContext(hwnd, true);
}

int ReleaseDC(HWND, HDC hdc) {
    DeviceContext* dc = FindDC(hdc);
    // Surface contexts are refused here and end through DeleteDC.
    if (!dc || dc->kind == DeviceContext::Kind::Surface) return 0;
    if (dc->kind == DeviceContext::Kind::Window) {
        platform::wm::DrawTarget target;
        // Must come before FreeContext, which destroys the context that names the window. DeleteDC
        // makes no such report.
        if (platform::wm::GetDrawTarget(dc->window, false, &target)) platform::wm::NoteDrawn(target.topLevel);
    }
    FreeContext(hdc);
    return 1;
}

HDC CreateCompatibleDC(HDC) {
    // Without bitmaps to select, a memory context is the screen's, drawing nowhere.
    auto dc = std::make_unique<DeviceContext>();
    dc->kind = DeviceContext::Kind::Screen;
    return AddContext(std::move(dc));
}

BOOL DeleteDC(HDC hdc) {
    if (!FindDC(hdc)) return FALSE;
    FreeContext(hdc);
    return TRUE;
}

// Returns the new depth, counted from 1, which is the number RestoreDC takes to come back to this
// state.
int SaveDC(HDC hdc) {
    DeviceContext* dc = FindDC(hdc);
    if (!dc) return 0;
    dc->saved.push_back(dc->state);
    return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int saved) {
    DeviceContext* dc = FindDC(hdc);
    if (!dc) return FALSE;
    int depth = static_cast<int>(dc->saved.size());
    // Negative numbers count back from the latest save: at depth 3, -1 means level 3 and -3 means
    // level 1. Restoring a level also discards it and those saved after it, so going to level 2 of
    // 3 leaves one.
    int level = saved < 0 ? depth + 1 + saved : saved;
    if (level < 1 || level > depth) return FALSE;
    dc->state = dc->saved[static_cast<std::size_t>(level - 1)];
    dc->saved.resize(static_cast<std::size_t>(level - 1));
    return TRUE;
}

int GetDeviceCaps(HDC hdc, int index) {
    DeviceContext* dc = FindDC(hdc);
    if (!dc) return 0;
    bool surface = dc->kind == DeviceContext::Kind::Surface;
    int dpi = surface ? dc->device.dotsPerInch : 96;
    int width = surface ? dc->device.width : GetSystemMetrics(SM_CXSCREEN);
    int height = surface ? dc->device.height : GetSystemMetrics(SM_CYSCREEN);
    switch (index) {
        case DRIVERVERSION: return 0x030A;
        case TECHNOLOGY: return surface ? dc->device.technology : DT_RASDISPLAY;
        // Pixels to millimetres at 25.4 per inch, scaled by ten to stay in integers: 960 pixels at
        // 96 dpi give 960 * 254 / 960 = 254.
        case HORZSIZE: return MulDiv(width, 254, dpi * 10);
        case VERTSIZE: return MulDiv(height, 254, dpi * 10);
        case HORZRES: return width;
        case VERTRES: return height;
        case BITSPIXEL: return 24;
        case PLANES: return 1;
        case NUMCOLORS: return -1;
        case RASTERCAPS: return 0x0001 | 0x0008;  // RC_BITBLT | RC_BITMAP64
        case LOGPIXELSX:
        case LOGPIXELSY: return dpi;
        default: return 0;
    }
}

// The object's kind picks the slot to replace, so the caller need not say which it means. The
// previous handle is returned for selecting back later; 0 means a bad context or object, and
// nothing has changed.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ handle) {
    DeviceContext* dc = FindDC(hdc);
    const Object* object = FindObject(handle);
    if (!dc || !object) return 0;
    HGDIOBJ previous = 0;
    switch (object->kind) {
        case ObjectKind::Brush:
            previous = dc->state.brush;
            dc->state.brush = handle;
            break;
        case ObjectKind::Pen:
            previous = dc->state.pen;
            dc->state.pen = handle;
            break;
        case ObjectKind::Font:
            previous = dc->state.font;
            // On a device with a font of its own the system font stands for that font.
            dc->state.font =
                dc->defaultFont && handle == GetStockObject(SYSTEM_FONT) ? dc->defaultFont : handle;
            break;
    }
    return previous;
}

COLORREF SetTextColor(HDC hdc, COLORREF colour) {
    DeviceContext* dc = FindDC(hdc);
    if (!dc) return 0;
    // Only the low 24 bits, the three colour bytes, are kept, so a flag in the top byte is lost:
    // 0x02FF0000 is stored as 0x00FF0000.
    return std::exchange(dc->state.textColour, colour & 0xFFFFFF);
}

COLORREF GetTextColor(HDC hdc) {
    DeviceContext* dc = FindDC(hdc);
    return dc ? dc->state.textColour : 0;
}

COLORREF SetBkColor(HDC hdc, COLORREF colour) {
    DeviceContext* dc = FindDC(hdc);
    if (!dc) return 0;
    return std::exchange(dc->state.backColour, colour & 0xFFFFFF);
}

COLORREF GetBkColor(HDC hdc) {
    DeviceContext* dc = FindDC(hdc);
    return dc ? dc->state.backColour : 0;
}

int SetBkMode(HDC hdc, int mode) {
    DeviceContext* dc = FindDC(hdc);
    if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    return std::exchange(dc->state.backMode, mode);
}

int GetBkMode(HDC hdc) {
    DeviceContext* dc = FindDC(hdc);
    return dc ? dc->state.backMode : 0;
}

LONG SetViewportOrg(HDC hdc, int x, int y) {
    DeviceContext* dc = FindDC(hdc);
    if (!dc) return 0;
    POINT old = std::exchange(dc->state.viewport, POINT{x, y});
    // The old origin comes back with x in the low word and y in the high word, each cut to 16
    // bits: (10, 20) gives 0x0014000A.
    return MAKELONG(static_cast<WORD>(old.x), static_cast<WORD>(old.y));
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
    DeviceContext* dc = FindDC(hdc);
    if (!dc) return 0;
    RECT with = ToDevice(*dc, left, top, right, bottom);
    std::vector<RECT> result;
    for (const RECT& r : CurrentClip(*dc)) {
        RECT cut;
        if (IntersectRect(&cut, &r, &with)) result.push_back(cut);
    }
    // Stored even when empty, which means that nothing may be drawn; leaving it unset would mean
    // no clip. The rectangles are in device coordinates, so a later SetViewportOrg does not move
    // them.
    dc->state.clip = result;
    return RegionKind(result);
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom) {
    DeviceContext* dc = FindDC(hdc);
    if (!dc) return 0;
    RECT hole = ToDevice(*dc, left, top, right, bottom);
    std::vector<RECT> result;
    // Each clip rectangle can break into up to four, so repeated exclusions lengthen the list that
    // every Painter adds to its path.
    for (const RECT& r : CurrentClip(*dc)) Subtract(r, hole, &result);
    dc->state.clip = result;
    return RegionKind(result);
}

int GetClipBox(HDC hdc, RECT* rect) {
    DeviceContext* dc = FindDC(hdc);
    if (!dc || !rect) return 0;
    RECT bounds = DeviceBounds(*dc);
    RECT box{};
    std::vector<RECT> clip = CurrentClip(*dc);
    for (const RECT& r : clip) {
        RECT cut;
        // The stored clip may date from before a change of the window's visible part, so it is cut
        // to the present bounds. The box starts empty, and UnionRect ignores an empty rectangle,
        // so the first piece is taken as it is.
        if (IntersectRect(&cut, &r, &bounds)) UnionRect(&box, &box, &cut);
    }
    // Back to logical coordinates, the reverse of ToDevice: with the viewport at (5, 5), a device
    // box {5,5,25,25} is reported as {0,0,20,20}.
    OffsetRect(&box, -dc->state.viewport.x, -dc->state.viewport.y);
    *rect = box;
    return IsRectEmpty(&box) ? 1 : RegionKind(clip);
}
