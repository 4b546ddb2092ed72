// What the printer needs of the GDI: a device context over a cairo surface that is not a window.
#pragma once

#include <cairo.h>

#include <functional>

#include "platform/gdi.h"
#include "platform/types.h"

namespace platform::gdi {

struct SurfaceDevice {
    // Drawn on in device pixels, as a window surface is; the surface's device scale (if any) maps
    // pixels to its own units (a PDF page's points). The owner keeps the surface alive.
    cairo_surface_t* surface = nullptr;
    int width = 0;         // HORZRES
    int height = 0;        // VERTRES
    int dotsPerInch = 96;  // LOGPIXELSX and LOGPIXELSY; HORZSIZE and VERTSIZE follow from it
    int technology = DT_RASDISPLAY;
    LOGFONT defaultFont;             // the font the context starts with (and returns to with SYSTEM_FONT)
    std::function<void()> onDelete;  // DeleteDC ran: the owner releases what it holds
};

// A device context drawing onto device.surface; 0 when none can be made.
HDC CreateSurfaceDC(const SurfaceDevice& device);

// Draws from now on onto `surface` (same size and resolution): a print job gets a new PDF
// surface for each document while the context lives on.
BOOL SetSurfaceOfDC(HDC hdc, cairo_surface_t* surface);

}  // namespace platform::gdi
