#include "platform/internal/window_surface.h"

#include <algorithm>

#include "platform/internal/deferred_text.h"

namespace platform::gdi {
namespace {

holders::Surface WhiteImage(int width, int height) {
    holders::Surface image(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, width), std::max(1, height)));
    holders::Context cr(cairo_create(image.get()));
    cairo_set_source_rgb(cr.get(), 1, 1, 1);
    cairo_paint(cr.get());
    return image;
}

}  // namespace

void WindowSurface::Create(int width, int height) {
    surface_ = WhiteImage(width, height);
}

void WindowSurface::Resize(int width, int height) {
    if (!surface_) return Create(width, height);
    DrawDeferredText();
    if (cairo_image_surface_get_width(surface_.get()) == std::max(1, width) &&
        cairo_image_surface_get_height(surface_.get()) == std::max(1, height))
        return;
    holders::Surface resized = WhiteImage(width, height);
    holders::Context cr(cairo_create(resized.get()));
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
    holders::Surface picture(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, clip.right - clip.left, clip.bottom - clip.top));
    holders::Context cr(cairo_create(picture.get()));
    cairo_set_source_surface(cr.get(), surface, -clip.left, -clip.top);
    cairo_paint(cr.get());
    cr.reset();
    return cairo_surface_write_to_png(picture.get(), path) == CAIRO_STATUS_SUCCESS;
}

}  // namespace platform::gdi
