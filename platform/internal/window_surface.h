// A top-level window's surface, owned by the window: one ARGB image covering its window rect,
// into which the window, its frame and its children draw.
#pragma once

#include <cairo.h>

#include "platform/internal/graphics_holders.h"
#include "platform/types.h"

namespace platform::gdi {

class WindowSurface {
public:
    // A white surface of that size (at least 1 × 1).
    void Create(int width, int height);
    // To the new size, keeping what was drawn where it still fits; creates one when there is none.
    void Resize(int width, int height);
    // Deferred text is drawn first, so that the surface goes with everything meant for it.
    void Free();
    cairo_surface_t* get() const { return surface_.get(); }
    explicit operator bool() const { return surface_ != nullptr; }

private:
    holders::Surface surface_;
};

// Writes the part `clip` (surface coordinates, not empty) of a surface as a PNG file.
bool WriteSurfacePng(cairo_surface_t* surface, const RECT& clip, const char* path);

}  // namespace platform::gdi
