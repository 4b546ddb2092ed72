// render_icon DIR: Kestrova's program icon for the desktop's hicolor icon theme, as
// DIR/NxN/apps/kestrova.png for every size the theme's users look for and
// DIR/scalable/apps/kestrova.svg.
#include <cairo.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <vector>

#include "platform/gdi/icon_renderings.h"
#include "resources/kestrova/kestrova_resources.h"

namespace {

constexpr int kSizes[] = {16, 32, 48, 64, 128, 256};

bool WritePng(const std::filesystem::path& path, const IconImage& icon, int size) {
    // `scaled` only points into this vector, which must therefore outlive it.
    std::vector<std::uint32_t> straight = platform::icons::AtSize(icon, size);
    IconImage scaled{size, size, straight.data()};
    // Cairo wants premultiplied alpha.
    std::vector<std::uint32_t> pixels = platform::icons::Premultiplied(scaled);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    // Cairo requires a flush before its pixels are touched directly and mark_dirty afterwards, or
    // it may work from stale contents.
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    // Copied row by row because Cairo chooses the stride, in bytes, and it need not equal size *
    // 4.
    for (int y = 0; y < size; ++y)
        std::memcpy(data + y * stride, pixels.data() + static_cast<std::size_t>(y) * size, size * 4);
    cairo_surface_mark_dirty(surface);
    // The status is kept so that the surface is released on failure as well.
    cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
    return status == CAIRO_STATUS_SUCCESS;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: render_icon DIR\n";
        return 2;
    }
    const IconImage& icon = KestrovaIcon();
    std::filesystem::path dir = argv[1];
    std::error_code error;
    // Stops at the first size that fails, leaving the smaller ones already written. A directory
    // that already exists is no error, so the tool can run again over the same tree.
    for (int size : kSizes) {
        std::filesystem::path apps = dir / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
        std::filesystem::create_directories(apps, error);
        if (error || !WritePng(apps / "kestrova.png", icon, size)) {
            std::cerr << "render_icon: cannot write " << (apps / "kestrova.png").string() << "\n";
            return 1;
        }
    }
    std::filesystem::path scalable = dir / "scalable" / "apps";
    std::filesystem::create_directories(scalable, error);
    std::ofstream svg(scalable / "kestrova.svg", std::ios::binary);
    svg << platform::icons::Svg(icon);
    // Closing flushes the buffered text, so a write that fails only then still shows in the check
    // below.
    svg.close();
    if (error || !svg) {
        std::cerr << "render_icon: cannot write " << (scalable / "kestrova.svg").string() << "\n";
        return 1;
    }
    return 0;
}
