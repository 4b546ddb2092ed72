/*
 * Draws on the fixture's small surface and reads pixels back to pin down which ones each call
 * touches. Most tests select or pass a brush or pen, draw once, then check the area that should
 * have changed along with neighbours that should not. Rectangles include their left and top edges
 * and leave out the right and bottom ones. System colours are shared beyond one test, so the test
 * that changes one sets it back.
 */
#include "platform/gdi.h"
#include "platform/window.h"
#include "tests/gdi/surface_fixture.h"

namespace {

using FillRectTest = SurfaceTest;

TEST_F(FillRectTest, CoversExactlyFromLeftTopToOneBeforeRightBottom) {
    HBRUSH red = CreateSolidBrush(RED);
    RECT r{3, 4, 7, 9};
    FillRect(hdc_, &r, red);
    EXPECT_TRUE(AllOf(r, RED));
    struct Outside {
        int x, y;
    };
    // One point beyond each side and one at the excluded corner. The filled columns are 3 to 6 and
    // the rows 4 to 8, so 7 and 9 are already outside.
    for (Outside p : {Outside{2, 4}, Outside{7, 4}, Outside{3, 3}, Outside{3, 9}, Outside{7, 9}})
        EXPECT_EQ(Pixel(p.x, p.y), WHITE) << p.x << "," << p.y;
    DeleteObject(red);
}

TEST_F(FillRectTest, FollowsViewportOriginAndClip) {
    HBRUSH red = CreateSolidBrush(RED);
    SetViewportOrg(hdc_, 10, 5);
    // The clip is given in logical coordinates, so it moves with the origin set just before: 0 to
    // 4 becomes columns 10 to 13 and rows 5 to 8 on the surface. The fill, larger on every side,
    // is cut to that.
    IntersectClipRect(hdc_, 0, 0, 4, 4);
    RECT r{-5, -5, 20, 20};
    FillRect(hdc_, &r, red);
    EXPECT_TRUE(AllOf(RECT{10, 5, 14, 9}, RED));
    EXPECT_EQ(Pixel(14, 5), WHITE);
    EXPECT_EQ(Pixel(10, 9), WHITE);
    EXPECT_EQ(Pixel(9, 5), WHITE);
    DeleteObject(red);
}

TEST_F(FillRectTest, ExcludedRectangleStaysUntouched) {
    HBRUSH red = CreateSolidBrush(RED);
    ExcludeClipRect(hdc_, 5, 5, 10, 10);
    RECT r{0, 0, 20, 20};
    FillRect(hdc_, &r, red);
    EXPECT_TRUE(AllOf(RECT{5, 5, 10, 10}, WHITE));
    EXPECT_TRUE(AllOf(RECT{0, 0, 20, 5}, RED));
    EXPECT_TRUE(AllOf(RECT{10, 5, 20, 10}, RED));
    DeleteObject(red);
}

TEST_F(FillRectTest, HollowBrushAndDeletedBrushDrawNothing) {
    HBRUSH red = CreateSolidBrush(RED);
    DeleteObject(red);
    RECT r{0, 0, 10, 10};
    // A handle that has been deleted is refused with 0, where a fill that works answers 1.
    EXPECT_EQ(FillRect(hdc_, &r, red), 0);
    FillRect(hdc_, &r, GetStockObject(HOLLOW_BRUSH));
    EXPECT_TRUE(AllOf(r, WHITE));
}

TEST_F(SurfaceTest, RectangleFramesWithPenAndFillsInside) {
    HPEN pen = CreatePen(PS_SOLID, 1, RED);
    HBRUSH blue = CreateSolidBrush(BLUE);
    SelectObject(hdc_, pen);
    SelectObject(hdc_, blue);
    // Right and bottom are excluded here too: the frame runs from (2,2) to (7,6), which leaves
    // columns 3 to 6 and rows 3 to 5 for the brush.
    Rectangle(hdc_, 2, 2, 8, 7);
    EXPECT_EQ(Pixel(2, 2), RED);
    EXPECT_EQ(Pixel(7, 6), RED);
    EXPECT_EQ(Pixel(8, 6), WHITE);
    EXPECT_TRUE(AllOf(RECT{3, 3, 7, 6}, BLUE));
    // The stock objects take the place of the test's own, so that neither is still selected when
    // it is deleted.
    SelectObject(hdc_, GetStockObject(BLACK_PEN));
    SelectObject(hdc_, GetStockObject(WHITE_BRUSH));
    DeleteObject(pen);
    DeleteObject(blue);
}

TEST_F(SurfaceTest, LineToLeavesOutItsEndPoint) {
    HPEN pen = CreatePen(PS_SOLID, 1, RED);
    SelectObject(hdc_, pen);
    MoveTo(hdc_, 2, 3);
    LineTo(hdc_, 6, 3);
    // Starts where the first line stopped, at (6,3), and draws rows 3, 2 and 1 but not 0. The
    // corner is therefore painted by this line, not by the first.
    LineTo(hdc_, 6, 0);
    EXPECT_TRUE(AllOf(RECT{2, 3, 6, 4}, RED));
    EXPECT_EQ(Pixel(6, 3), RED);  // the start of the second line
    EXPECT_TRUE(AllOf(RECT{6, 1, 7, 3}, RED));
    EXPECT_EQ(Pixel(6, 0), WHITE);
    SelectObject(hdc_, GetStockObject(BLACK_PEN));
    DeleteObject(pen);
}

TEST_F(SurfaceTest, InvertRectTwiceRestoresPixels) {
    HBRUSH red = CreateSolidBrush(RED);
    RECT r{0, 0, 6, 6};
    FillRect(hdc_, &r, red);
    RECT box{3, 3, 9, 9};
    InvertRect(hdc_, &box);
    // Each channel becomes 255 minus itself: red (255,0,0) turns to (0,255,255), and the white
    // pixel below turns black.
    EXPECT_EQ(Pixel(4, 4), RGB(0, 255, 255));
    EXPECT_EQ(Pixel(7, 7), RGB(0, 0, 0));
    InvertRect(hdc_, &box);
    EXPECT_EQ(Pixel(4, 4), RED);
    EXPECT_EQ(Pixel(7, 7), WHITE);
    DeleteObject(red);
}

TEST_F(SurfaceTest, SetPixelAndGetPixelAgree) {
    SetPixel(hdc_, 5, 6, BLUE);
    EXPECT_EQ(GetPixel(hdc_, 5, 6), BLUE);
    EXPECT_EQ(GetPixel(hdc_, 6, 6), WHITE);
    // A point outside the surface answers all bits set, which no RGB colour equals.
    EXPECT_EQ(GetPixel(hdc_, WIDTH + 5, 0), 0xFFFFFFFFu);
}

TEST_F(SurfaceTest, StockObjectsSurviveDeleteObject) {
    HGDIOBJ white = GetStockObject(WHITE_BRUSH);
    EXPECT_FALSE(DeleteObject(white));
    RECT r{0, 0, 2, 2};
    EXPECT_EQ(FillRect(hdc_, &r, white), 1);
}

}  // namespace

namespace {

TEST_F(SurfaceTest, SystemColourBrushFollowsSetSysColors) {
    const int index = COLOR_BTNFACE;
    COLORREF before = GetSysColor(index);
    HBRUSH face = GetSysColorBrush(index);
    COLORREF changed = RGB(10, 20, 30);
    SetSysColors(1, &index, &changed);
    RECT r{0, 0, 4, 4};
    FillRect(hdc_, &r, GetSysColorBrush(index));
    // The brush for an index keeps its handle when the colour changes, so code that holds on to it
    // paints in the new colour. The last fill checks that with the handle fetched at the start.
    EXPECT_EQ(GetSysColorBrush(index), face);
    EXPECT_TRUE(AllOf(r, changed));
    // Set back before the last checks, because the colour belongs to the process and not to this
    // context.
    SetSysColors(1, &index, &before);
    FillRect(hdc_, &r, face);
    EXPECT_TRUE(AllOf(r, before));
}

}  // namespace
