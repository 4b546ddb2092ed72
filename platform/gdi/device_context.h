// Device contexts: where they draw (a window's part of its top-level surface, the screen, or a
// surface of their own such as a PDF page) and the state that drawing uses. Internal to platform/gdi.
#pragma once

#include <cairo.h>

#include <optional>
#include <utility>
#include <vector>

#include "platform/gdi.h"
#include "platform/gdi/font_cache.h"
#include "platform/internal/surface_dc.h"

namespace platform::gdi {

struct DcState {
    HBRUSH brush = 0;
    HPEN pen = 0;
    HFONT font = 0;
    COLORREF textColour = RGB(0, 0, 0);
    COLORREF backColour = RGB(255, 255, 255);
    int backMode = OPAQUE;
    POINT viewport;
    POINT penPosition;
    // The clip as rectangles in device coordinates (the DC's origin, before the viewport); none:
    // everything the device shows.
    std::optional<std::vector<RECT>> clip;
};

struct DeviceContext {
    enum class Kind { Window, Screen, Surface };
    Kind kind = Kind::Screen;
    HWND window = 0;
    bool wholeWindow = false;
    SurfaceDevice device;   // Kind::Surface
    HFONT defaultFont = 0;  // Kind::Surface: the device's own font, owned by the context
    DcState state;
    std::vector<DcState> saved;
};

DeviceContext* FindDC(HDC hdc);

// One drawing operation on a context: a cairo context on the right surface, clipped, with the
// origin at the context's logical (0, 0).
class Painter {
public:
    // Draws the deferred text first (platform/gdi/deferred_text.h), unless the caller is about to
    // defer a text of its own and decides itself.
    enum class Deferred { Draw, Keep };
    explicit Painter(HDC hdc, Deferred deferred = Deferred::Draw);
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    bool Ready() const { return cr_ != nullptr; }
    cairo_t* Cairo() const { return cr_.get(); }
    DeviceContext& Context() const { return *dc_; }
    const FontFace& Face() const;
    // The cairo context, from now on the caller's.
    holders::Context Release() { return std::move(cr_); }

private:
    DeviceContext* dc_ = nullptr;
    holders::Context cr_;
};

void SetSourceColour(cairo_t* cr, COLORREF colour);

}  // namespace platform::gdi
