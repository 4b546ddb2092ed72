/*
 * Checks the state a device context holds and the facts it reports. The surface tests save, change
 * and restore the fixture's context; the others ask the screen's context and one built on a cairo
 * surface with printer-like measures. Objects made here are taken out of the context before they
 * are deleted.
 */
#include "platform/gdi.h"
#include "platform/strings.h"
#include "tests/gdi/surface_fixture.h"

namespace {

TEST_F(SurfaceTest, RestoreDCBringsBackAttributesAndClip) {
    SetTextColor(hdc_, BLUE);
    int level = SaveDC(hdc_);
    SetTextColor(hdc_, RED);
    IntersectClipRect(hdc_, 0, 0, 1, 1);
    RestoreDC(hdc_, level);
    EXPECT_EQ(GetTextColor(hdc_), BLUE);
    RECT box;
    GetClipBox(hdc_, &box);
    EXPECT_EQ(box.right, WIDTH);
    EXPECT_EQ(box.bottom, HEIGHT);
    // Restoring to the level has used up the one saved state, so a further step back has nothing
    // to return to.
    EXPECT_FALSE(RestoreDC(hdc_, -1));
}

TEST_F(SurfaceTest, SelectObjectReturnsThePreviousObjectOfItsKind) {
    HBRUSH red = CreateSolidBrush(RED);
    HGDIOBJ first = SelectObject(hdc_, red);
    EXPECT_EQ(first, GetStockObject(WHITE_BRUSH));
    HGDIOBJ pen = SelectObject(hdc_, GetStockObject(NULL_PEN));
    EXPECT_EQ(pen, GetStockObject(BLACK_PEN));
    // Puts the first brush back and so frees the red one for deletion.
    EXPECT_EQ(SelectObject(hdc_, first), red);
    DeleteObject(red);
}

TEST(ScreenContext, HasNinetySixLogicalPixelsPerInch) {
    HDC screen = GetDC(0);
    ASSERT_NE(screen, 0);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSX), 96);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), 96);
    // Ten points at 96 to the inch: -10 * 96 / 72 = -13.3, rounded to -13.
    EXPECT_EQ(MulDiv(-10, GetDeviceCaps(screen, LOGPIXELSY), 72), -13);
    ReleaseDC(0, screen);
}

TEST(SurfaceContext, ReportsItsDeviceAndRunsItsOwnerOnDelete) {
    cairo_surface_t* page = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 10, 10);
    bool released = false;
    platform::gdi::SurfaceDevice device;
    device.surface = page;
    device.width = 2550;
    device.height = 3300;
    device.dotsPerInch = 300;
    device.technology = DT_RASPRINTER;
    device.defaultFont.lfHeight = -42;
    platform::CopyText(device.defaultFont.lfFaceName, LF_FACESIZE, "Courier");
    device.onDelete = [&released] { released = true; };
    HDC hdc = platform::gdi::CreateSurfaceDC(device);
    EXPECT_EQ(GetDeviceCaps(hdc, LOGPIXELSY), 300);
    EXPECT_EQ(GetDeviceCaps(hdc, HORZRES), 2550);
    EXPECT_EQ(GetDeviceCaps(hdc, TECHNOLOGY), DT_RASPRINTER);
    // In millimetres: 2550 / 300 = 8.5 inches, times 25.4 is 215.9, rounded to 216.
    EXPECT_EQ(GetDeviceCaps(hdc, HORZSIZE), 216);
    TEXTMETRIC tm;
    GetTextMetrics(hdc, &tm);
    // The default font is in use without being selected; its negative height excludes the internal
    // leading.
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 42);
    DeleteDC(hdc);
    EXPECT_TRUE(released);
    // The surface outlives its context, so the test destroys it itself.
    cairo_surface_destroy(page);
}

}  // namespace
