#include <string>

#include "platform/gdi.h"
#include "tests/gdi/surface_fixture.h"

namespace {

using ExtTextOutTest = SurfaceTest;

bool Dark(COLORREF c) {
    return GetRValue(c) < 128 && GetGValue(c) < 128;
}

TEST_F(ExtTextOutTest, OpaqueFillsTheWholeBoxAndClippedKeepsTextInside) {
    SetBkColor(hdc_, BLUE);
    SetTextColor(hdc_, RGB(0, 0, 0));
    RECT box{2, 2, 30, 20};
    const char text[] = "WWWWWWWWWWWWWWWW";
    ASSERT_GT(static_cast<int>(LOWORD(GetTextExtent(hdc_, text, sizeof text - 1))), box.right - box.left);
    ExtTextOut(hdc_, box.left, box.top, ETO_OPAQUE | ETO_CLIPPED, &box, text, sizeof text - 1, nullptr);
    EXPECT_EQ(Pixel(box.left, box.bottom - 1), BLUE);
    EXPECT_EQ(Pixel(box.right - 1, box.bottom - 1), BLUE);
    EXPECT_TRUE(AllOf(RECT{box.right, 0, WIDTH, HEIGHT}, WHITE));
    EXPECT_TRUE(AllOf(RECT{0, box.bottom, WIDTH, HEIGHT}, WHITE));
    bool inked = false;
    for (int x = box.left; x < box.right; ++x)
        for (int y = box.top; y < box.bottom; ++y) inked = inked || Dark(Pixel(x, y));
    EXPECT_TRUE(inked);
}

TEST_F(ExtTextOutTest, ShorterTextWipesOutALongerOne) {
    SetBkColor(hdc_, BLUE);
    RECT box{0, 0, 100, 20};
    ExtTextOut(hdc_, 0, 0, ETO_OPAQUE | ETO_CLIPPED, &box, "Connecting to somewhere", 23, nullptr);
    ExtTextOut(hdc_, 0, 0, ETO_OPAQUE | ETO_CLIPPED, &box, "", 0, nullptr);
    EXPECT_TRUE(AllOf(box, BLUE));
}

TEST_F(SurfaceTest, TransparentTextLeavesTheBackgroundAndOpaqueTextFillsItsCell) {
    SetBkColor(hdc_, BLUE);
    SetBkMode(hdc_, TRANSPARENT);
    TextOut(hdc_, 0, 0, "i", 1);
    EXPECT_EQ(Pixel(0, 0), WHITE);
    SetBkMode(hdc_, OPAQUE);
    TextOut(hdc_, 40, 0, "i", 1);
    EXPECT_EQ(Pixel(40, 0), BLUE);
    TEXTMETRIC tm;
    GetTextMetrics(hdc_, &tm);
    EXPECT_EQ(Pixel(40, tm.tmHeight - 1), BLUE);
    EXPECT_EQ(Pixel(40, tm.tmHeight), WHITE);
}

TEST_F(SurfaceTest, TextInkStaysWithinItsMeasuredExtent) {
    SetBkMode(hdc_, TRANSPARENT);
    const char text[] = "Finger - Received";
    int width = LOWORD(GetTextExtent(hdc_, text, sizeof text - 1));
    TextOut(hdc_, 10, 5, text, sizeof text - 1);
    int rightmost = -1;
    for (int x = 0; x < WIDTH; ++x)
        for (int y = 0; y < HEIGHT; ++y)
            if (Pixel(x, y) != WHITE) rightmost = std::max(rightmost, x);
    EXPECT_GT(rightmost, 10 + width / 2);
    EXPECT_LT(rightmost, 10 + width + 1);
}

TEST_F(SurfaceTest, ExtentIsTheSumOfCharacterAdvances) {
    SIZE whole, a, b;
    GetTextExtentPoint(hdc_, "Kestrova", 8, &whole);
    GetTextExtentPoint(hdc_, "Kest", 4, &a);
    GetTextExtentPoint(hdc_, "rova", 4, &b);
    EXPECT_EQ(whole.cx, a.cx + b.cx);
    TEXTMETRIC tm;
    GetTextMetrics(hdc_, &tm);
    EXPECT_EQ(whole.cy, tm.tmHeight);
}

TEST_F(SurfaceTest, DrawTextCalcRectMeasuresLinesWithoutDrawing) {
    TEXTMETRIC tm;
    GetTextMetrics(hdc_, &tm);
    RECT r{0, 0, 200, 0};
    int height = DrawText(hdc_, "&Find what:\r\nsecond", -1, &r, DT_CALCRECT | DT_LEFT);
    EXPECT_EQ(height, 2 * tm.tmHeight);
    EXPECT_EQ(r.bottom, 2 * tm.tmHeight);
    EXPECT_EQ(r.right, static_cast<int>(LOWORD(GetTextExtent(hdc_, "Find what:", 10))));
    EXPECT_TRUE(AllOf(RECT{0, 0, WIDTH, HEIGHT}, WHITE));
}

}  // namespace
