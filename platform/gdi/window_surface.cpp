/*
 * Manages a window's backing image, created white, and saves parts of such images as PNG. Sizes
 * are given in logical units, and the device scale stored on the surface converts them to pixels.
 * Resizing and freeing first carry out deferred text.
 */
#include "platform/internal/window_surface.h"

#include <algorithm>
#include <cmath>

#include "platform/internal/deferred_text.h"

namespace platform::gdi {
namespace {

// Both sides are at least one unit: 0 by 0 at scale 2 makes a 2 by 2 pixel image.
holders::Surface WhiteImage(int width, int height, int scale) {
    holders::Surface image(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, width) * scale,
                                                      std::max(1, height) * scale));
    cairo_surface_set_device_scale(image.get(), scale, scale);
    holders::Context cr(cairo_create(image.get()));
    cairo_set_source_rgb(cr.get(), 1, 1, 1);
    cairo_paint(cr.get());
    return image;
}

}  // namespace

int SurfaceScale(cairo_surface_t* surface) {
    double x = 1, y = 1;
    cairo_surface_get_device_scale(surface, &x, &y);
    return std::max(1, static_cast<int>(std::lround(x)));
}

void WindowSurface::Create(int width, int height, int scale) {
    surface_ = WhiteImage(width, height, std::max(1, scale));
}

void WindowSurface::Resize(int width, int height) {
    if (!surface_) return;
    // Must come before the surface is replaced, so that waiting text lands in the picture copied
    // below.
    DrawDeferredText();
    int scale = SurfaceScale(surface_.get());
    // Cairo reports pixels: a width of 200 at scale 2 is compared as 400.
    if (cairo_image_surface_get_width(surface_.get()) == std::max(1, width) * scale &&
        cairo_image_surface_get_height(surface_.get()) == std::max(1, height) * scale)
        return;
    holders::Surface resized = WhiteImage(width, height, scale);
    holders::Context cr(cairo_create(resized.get()));
    // The old picture keeps its top left corner; newly gained area stays white.
    cairo_set_source_surface(cr.get(), surface_.get(), 0, 0);
    cairo_paint(cr.get());
    surface_ = std::move(resized);
}

void WindowSurface::Free() {
    DrawDeferredText();
    surface_.reset();
}

bool WriteSurfacePng(cairo_surface_t* surface, const RECT& clip, const char* path) {
    cairo_surface_flush(surface);
    int scale = SurfaceScale(surface);
    holders::Surface picture(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, (clip.right - clip.left) * scale,
                                                        (clip.bottom - clip.top) * scale));
    cairo_surface_set_device_scale(picture.get(), scale, scale);
    holders::Context cr(cairo_create(picture.get()));
    // The shift brings the clip's corner to 0, 0.
    cairo_set_source_surface(cr.get(), surface, -clip.left, -clip.top);
    cairo_paint(cr.get());
    cr.reset();
    return cairo_surface_write_to_png(picture.get(), path) == CAIRO_STATUS_SUCCESS;
}

}  // namespace platform::gdi
