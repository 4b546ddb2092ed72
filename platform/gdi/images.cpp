// Pictures: premultiplied ARGB pixels drawn into a context.
#include "platform/gdi/device_context.h"
#include "platform/internal/graphics_holders.h"

using namespace platform::gdi;

BOOL DrawImage(HDC hdc, const RECT* dest, const std::uint32_t* argb, int width, int height) {
    if (!dest || !argb || width <= 0 || height <= 0) return FALSE;
    Painter painter(hdc);
    if (!painter.Ready()) return FALSE;
    int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
    if (stride != width * 4) return FALSE;
    platform::holders::Surface image(cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(argb)), CAIRO_FORMAT_ARGB32, width,
        height, stride));
    cairo_t* cr = painter.Cairo();
    cairo_save(cr);
    cairo_translate(cr, dest->left, dest->top);
    int w = dest->right - dest->left, h = dest->bottom - dest->top;
    bool ownSize = w == width && h == height;
    if (w > 0 && h > 0 && !ownSize)
        cairo_scale(cr, static_cast<double>(w) / width, static_cast<double>(h) / height);
    cairo_set_source_surface(cr, image.get(), 0, 0);
    // At its own size only a surface's scale enlarges the picture, by a whole number: each of
    // its pixels becomes a square of device pixels, as sharp as at scale 1.
    if (ownSize) cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_restore(cr);
    return TRUE;
}
