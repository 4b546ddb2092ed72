// A top-level window's surface, owned by the window: one ARGB image covering its window rect,
// into which the window, its frame and its children draw. At a scale above 1 the image holds
// scale × scale device pixels for each pixel of the window; drawing on it stays in the window's
// (logical) coordinates, so lines and text come out at the device's resolution.
#pragma once

#include <cairo.h>

#include "platform/internal/graphics_holders.h"
#include "platform/types.h"

namespace platform::gdi {

class WindowSurface {
public:
    // A white surface of that logical size (at least 1 × 1) at the scale.
    void Create(int width, int height, int scale);
    // To the new logical size at the same scale, keeping what was drawn where it still fits.
    // Nothing without a surface.
    void Resize(int width, int height);
    // Deferred text is drawn first, so that the surface goes with everything meant for it.
    void Free();
    cairo_surface_t* get() const { return surface_.get(); }
    explicit operator bool() const { return surface_ != nullptr; }

private:
    holders::Surface surface_;
};

// Device pixels per logical pixel of a surface (1 for one made without a scale).
int SurfaceScale(cairo_surface_t* surface);

// Writes the part `clip` (logical surface coordinates, not empty) of a surface as a PNG file,
// at the surface's device resolution.
bool WriteSurfacePng(cairo_surface_t* surface, const RECT& clip, const char* path);

}  // namespace platform::gdi
