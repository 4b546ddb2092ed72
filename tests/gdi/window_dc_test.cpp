/*
 * Draws through a child window's own device context and reads the result back through the
 * top-level window, to see where the output lands and when it is held back. The child covers
 * columns 20 to 69 and rows 10 to 39 of a host painted white.
 */
#include "tests/gdi/window_fixture.h"

namespace {

constexpr COLORREF RED = RGB(255, 0, 0);

class WindowContext : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so it is checked here
        // before top serves as a parent.
        if (HasFatalFailure()) return;
        child = CreateWindow(HOST_CLASS, "", WS_CHILD | WS_VISIBLE, 20, 10, 50, 30, top,
                             static_cast<HMENU>(1), 0, nullptr);
        ASSERT_NE(child, 0);
        HDC whole = GetDC(top);
        RECT all{0, 0, 200, 100};
        FillRect(whole, &all, GetStockObject(WHITE_BRUSH));
        ReleaseDC(top, whole);
    }

    HWND child = 0;
};

TEST_F(WindowContext, ChildContextStartsAtItsOriginAndKeepsToItsRectangle) {
    HDC hdc = GetDC(child);
    HBRUSH red = CreateSolidBrush(RED);
    RECT huge{-100, -100, 1000, 1000};
    FillRect(hdc, &huge, red);
    ReleaseDC(child, hdc);
    DeleteObject(red);
    EXPECT_EQ(Pixel(20, 10), RED);
    // The last pixel inside: 20 + 50 - 1 across, 10 + 30 - 1 down.
    EXPECT_EQ(Pixel(69, 39), RED);
    EXPECT_EQ(Pixel(19, 10), RGB(255, 255, 255));
    EXPECT_EQ(Pixel(70, 39), RGB(255, 255, 255));
    EXPECT_EQ(Pixel(20, 40), RGB(255, 255, 255));
}

TEST_F(WindowContext, HiddenChildDrawsNothing) {
    ShowWindow(child, SW_HIDE);
    HDC hdc = GetDC(child);
    HBRUSH red = CreateSolidBrush(RED);
    RECT r{0, 0, 50, 30};
    FillRect(hdc, &r, red);
    ReleaseDC(child, hdc);
    DeleteObject(red);
    EXPECT_EQ(Pixel(30, 20), RGB(255, 255, 255));
}

TEST_F(WindowContext, ContextOfAWindowThatIsGoneDrawsNothingAndFailsSafely) {
    HDC hdc = GetDC(child);
    DestroyWindow(child);
    RECT r{0, 0, 10, 10};
    // The context handle outlives its window: drawing reports 0, yet the release still succeeds.
    EXPECT_EQ(FillRect(hdc, &r, GetStockObject(BLACK_BRUSH)), 0);
    EXPECT_EQ(ReleaseDC(child, hdc), 1);
}

}  // namespace
