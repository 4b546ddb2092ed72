// render_icon OUTPUT.png: Kestrova's program icon as a PNG for the desktop's icon theme.
#include <cairo.h>

#include <cstdint>
#include <iostream>

#include "resources/kestrova/kestrova_resources.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: render_icon OUTPUT.png\n";
        return 2;
    }
    const IconImage& icon = KestrovaIcon();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, icon.width, icon.height);
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < icon.height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        for (int x = 0; x < icon.width; ++x) {
            // Cairo wants premultiplied alpha; the icon's pixels are straight.
            std::uint32_t p = icon.argb[y * icon.width + x];
            std::uint32_t a = p >> 24;
            auto scale = [a](std::uint32_t c) { return (c * a + 127) / 255; };
            row[x] =
                (a << 24) | (scale((p >> 16) & 0xFF) << 16) | (scale((p >> 8) & 0xFF) << 8) | scale(p & 0xFF);
        }
    }
    cairo_surface_mark_dirty(surface);
    cairo_status_t status = cairo_surface_write_to_png(surface, argv[1]);
    cairo_surface_destroy(surface);
    return status == CAIRO_STATUS_SUCCESS ? 0 : 1;
}
