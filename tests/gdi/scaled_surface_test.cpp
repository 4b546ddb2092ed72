// A window at scale 2 keeps its logical size for the program while its surface, and a snapshot
// of it, hold 2 × 2 device pixels for each of its pixels: shapes and pictures exactly as the
// scale-1 window enlarged, text drawn anew at the device's resolution.
#include <cairo.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/gdi.h"
#include "platform/internal/draw_target.h"
#include "platform/snapshot.h"
#include "platform/window.h"
#include "tests/support/png_picture.h"

namespace {

using testsupport::PngPicture;

constexpr char HOST_CLASS[] = "ScaledHost";

// The box around every pixel that is not white.
RECT Ink(const PngPicture& p) {
    RECT box{p.width(), p.height(), 0, 0};
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            if (p.At(x, y) != 0xFFFFFF) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
    return box;
}

class ScaledSurface : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        WNDCLASS wc;
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = HOST_CLASS;
        RegisterClass(&wc);
    }
    void TearDown() override {
        for (HWND w : windows_) DestroyWindow(w);
        UseScale(nullptr);
        for (const std::string& path : paths_) std::remove(path.c_str());
    }

    // A headless backend at the scale KESTROVA_SCALE gives (null: unset).
    static void UseScale(const char* scale) {
        if (scale)
            setenv("KESTROVA_SCALE", scale, 1);
        else
            unsetenv("KESTROVA_SCALE");
        platform::backend::Install(platform::backend::CreateHeadless());
    }

    // A white 120 × 60 popup window at the scale, made by `draw`, and its snapshot's path.
    template <class Draw>
    std::string Drawn(const char* scale, Draw draw) {
        UseScale(scale);
        HWND w = CreateWindow(HOST_CLASS, "Scaled", WS_POPUP | WS_VISIBLE, 0, 0, 120, 60, 0, 0, 0, nullptr);
        windows_.push_back(w);
        HDC hdc = GetDC(w);
        draw(hdc);
        ReleaseDC(w, hdc);
        char path[] = "/tmp/scaled-snapshot-XXXXXX";
        int fd = mkstemp(path);
        close(fd);
        paths_.emplace_back(path);
        EXPECT_TRUE(platform::SnapshotWindow(w, path));
        return path;
    }

    std::vector<HWND> windows_;
    std::vector<std::string> paths_;
};

TEST_F(ScaledSurface, TheProgramSeesItsLogicalSizesAndTheSurfaceHoldsTwiceAsManyPixels) {
    UseScale("2");
    EXPECT_EQ(platform::backend::Current().Scale(), 2);
    HWND w = CreateWindow(HOST_CLASS, "Scaled", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 20, 300, 200, 0, 0, 0,
                          nullptr);
    windows_.push_back(w);
    RECT rect;
    GetWindowRect(w, &rect);
    EXPECT_EQ(rect.right - rect.left, 300);
    EXPECT_EQ(rect.bottom - rect.top, 200);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
    HDC hdc = GetDC(w);
    EXPECT_EQ(GetDeviceCaps(hdc, LOGPIXELSX), 96);
    ReleaseDC(w, hdc);
    platform::wm::DrawTarget target;
    ASSERT_TRUE(platform::wm::GetDrawTarget(w, true, &target));
    EXPECT_EQ(cairo_image_surface_get_width(target.surface), 600);
    EXPECT_EQ(cairo_image_surface_get_height(target.surface), 400);

    MoveWindow(w, 0, 0, 250, 150, TRUE);
    ASSERT_TRUE(platform::wm::GetDrawTarget(w, true, &target));
    EXPECT_EQ(cairo_image_surface_get_width(target.surface), 500);
    EXPECT_EQ(cairo_image_surface_get_height(target.surface), 300);
}

// Lines, boxes, frames and a picture at its own size: every pixel of scale 1 is a 2 × 2
// square of the same colour, nothing in between.
TEST_F(ScaledSurface, ShapesAndPicturesAreTheScaleOneWindowEnlargedWithoutBlur) {
    const std::uint32_t checker[] = {0xFF000000, 0xFFFFFFFF, 0xFFFF0000, 0xFF0000FF};
    auto draw = [&](HDC hdc) {
        RECT box{5, 5, 30, 20};
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        FillRect(hdc, &box, red);
        DeleteObject(red);
        MoveTo(hdc, 40, 10);
        LineTo(hdc, 100, 10);  // one pixel high
        Rectangle(hdc, 80, 20, 110, 50);
        RECT picture{10, 30, 12, 32};
        DrawImage(hdc, &picture, checker, 2, 2);
        EXPECT_EQ(GetPixel(hdc, 20, 10), RGB(255, 0, 0));
        EXPECT_EQ(GetPixel(hdc, 11, 31), RGB(0, 0, 255));
    };
    PngPicture one(Drawn(nullptr, draw));
    PngPicture two(Drawn("2", draw));
    ASSERT_EQ(one.width(), 120);
    ASSERT_EQ(two.width(), 240);
    ASSERT_EQ(two.height(), 120);
    int differing = 0;
    for (int y = 0; y < two.height(); ++y)
        for (int x = 0; x < two.width(); ++x) differing += two.At(x, y) != one.At(x / 2, y / 2);
    EXPECT_EQ(differing, 0);
    for (int x = 80; x < 200; ++x) {
        EXPECT_EQ(two.At(x, 19), 0xFFFFFFu) << x;
        EXPECT_EQ(two.At(x, 20), 0x000000u) << x;
        EXPECT_EQ(two.At(x, 21), 0x000000u) << x;
        EXPECT_EQ(two.At(x, 22), 0xFFFFFFu) << x;
    }
    // The picture's four pixels as four squares at (20, 60).
    EXPECT_EQ(two.At(21, 61), 0x000000u);
    EXPECT_EQ(two.At(22, 60), 0xFFFFFFu);
    EXPECT_EQ(two.At(21, 62), 0xFF0000u);
    EXPECT_EQ(two.At(22, 63), 0x0000FFu);
}

// Text keeps its logical place and extent, and its glyphs are drawn at 2 × 2 the detail: not
// the scale-1 glyphs enlarged.
TEST_F(ScaledSurface, TextIsDrawnAtTheDeviceResolutionInTheSamePlace) {
    SIZE extentOne{}, extentTwo{};
    auto draw = [](SIZE* extent) {
        return [extent](HDC hdc) {
            TextOut(hdc, 10, 10, "Kestrova Wg", 11);
            GetTextExtentPoint(hdc, "Kestrova Wg", 11, extent);
        };
    };
    PngPicture one(Drawn(nullptr, draw(&extentOne)));
    PngPicture two(Drawn("2", draw(&extentTwo)));
    EXPECT_EQ(extentTwo.cx, extentOne.cx);
    EXPECT_EQ(extentTwo.cy, extentOne.cy);
    RECT inkOne = Ink(one), inkTwo = Ink(two);
    ASSERT_LT(inkOne.left, inkOne.right);
    EXPECT_NEAR(inkTwo.left, 2 * inkOne.left, 2);
    EXPECT_NEAR(inkTwo.top, 2 * inkOne.top, 3);
    EXPECT_NEAR(inkTwo.right, 2 * inkOne.right, 3);
    EXPECT_NEAR(inkTwo.bottom, 2 * inkOne.bottom, 3);
    // An enlarged picture has every 2 × 2 square even; glyphs drawn for the device do not.
    int uneven = 0;
    for (int y = inkTwo.top & ~1; y + 1 < inkTwo.bottom; y += 2)
        for (int x = inkTwo.left & ~1; x + 1 < inkTwo.right; x += 2) {
            std::uint32_t c = two.At(x, y);
            uneven += two.At(x + 1, y) != c || two.At(x, y + 1) != c || two.At(x + 1, y + 1) != c;
        }
    EXPECT_GT(uneven, 50);
}

}  // namespace
