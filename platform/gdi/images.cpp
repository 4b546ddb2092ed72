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
    if (w > 0 && h > 0 && (w != width || h != height))
        cairo_scale(cr, static_cast<double>(w) / width, static_cast<double>(h) / height);
    cairo_set_source_surface(cr, image.get(), 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    return TRUE;
}
