// A device context over an in-memory image, whose pixels the tests read back.
#pragma once

#include <cairo.h>
#include <gtest/gtest.h>

#include "platform/gdi.h"
#include "platform/internal/surface_dc.h"

// Gives each test a fresh white 120 × 40 cairo image and a GDI context that draws into it, so
// whatever is no longer white came from the test. SetUp paints the image before wrapping it, and
// TearDown deletes the context before the surface it draws on. Pixel and AllOf turn the image's
// memory back into COLORREF values.
class SurfaceTest : public ::testing::Test {
protected:
    static constexpr int WIDTH = 120;
    static constexpr int HEIGHT = 40;

    void SetUp() override {
        surface_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, WIDTH, HEIGHT);
        cairo_t* cr = cairo_create(surface_);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_destroy(cr);
        platform::gdi::SurfaceDevice device;
        device.surface = surface_;
        device.width = WIDTH;
        device.height = HEIGHT;
        hdc_ = platform::gdi::CreateSurfaceDC(device);
        ASSERT_NE(hdc_, 0);
    }

    void TearDown() override {
        DeleteDC(hdc_);
        cairo_surface_destroy(surface_);
    }

    COLORREF Pixel(int x, int y) {
        cairo_surface_flush(surface_);
        const unsigned char* row =
            cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
        // RGB24 keeps a pixel as a native 32-bit word with red in bits 16 to 23, while COLORREF
        // has red in the low byte: 0x0000FF in the word becomes RGB(0, 0, 255).
        std::uint32_t p = reinterpret_cast<const std::uint32_t*>(row)[x];
        return RGB(static_cast<BYTE>(p >> 16), static_cast<BYTE>(p >> 8), static_cast<BYTE>(p));
    }

    // True when every pixel of the box has that colour.
    bool AllOf(const RECT& box, COLORREF colour) {
        // Right and bottom are exclusive, and an empty box gives true.
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x)
                if (Pixel(x, y) != colour) return false;
        return true;
    }

    cairo_surface_t* surface_ = nullptr;
    HDC hdc_ = 0;
};

constexpr COLORREF WHITE = RGB(255, 255, 255);
constexpr COLORREF RED = RGB(255, 0, 0);
constexpr COLORREF BLUE = RGB(0, 0, 255);
