// A PNG file's pixels (a snapshot's), read with cairo.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>

namespace testsupport {

// Owns one cairo surface, released in the destructor; a copy would release it twice, hence the
// deleted copy operations.
class PngPicture {
public:
    explicit PngPicture(const std::string& path)
        : surface_(cairo_image_surface_create_from_png(path.c_str())) {}
    ~PngPicture() { cairo_surface_destroy(surface_); }
    PngPicture(const PngPicture&) = delete;
    PngPicture& operator=(const PngPicture&) = delete;

    // For an unreadable file cairo returns an error surface rather than null, so check this before
    // reading pixels.
    bool Valid() const { return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS; }
    int width() const { return cairo_image_surface_get_width(surface_); }
    int height() const { return cairo_image_surface_get_height(surface_); }
    // 0xRRGGBB; x and y must lie inside.
    std::uint32_t At(int x, int y) const {
        // The stride counts bytes and may exceed width * 4, so the row is located in bytes first.
        const unsigned char* row =
            cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
        // Drops the top byte: 0xFF336699 gives 0x336699.
        return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFF;
    }

private:
    cairo_surface_t* surface_;
};

}  // namespace testsupport
