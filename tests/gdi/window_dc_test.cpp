#include <gtest/gtest.h>

#include "platform/gdi.h"
#include "platform/window.h"

namespace {

constexpr COLORREF RED = RGB(255, 0, 0);

class WindowContext : public testing::Test {
protected:
    void SetUp() override {
        static bool registered = false;
        if (!registered) {
            WNDCLASS wc;
            wc.lpfnWndProc = DefWindowProc;
            wc.lpszClassName = "DcHost";
            RegisterClass(&wc);
            registered = true;
        }
        top = CreateWindow("DcHost", "Host", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, 0, 0, 0, nullptr);
        child = CreateWindow("DcHost", "", WS_CHILD | WS_VISIBLE, 20, 10, 50, 30, top, static_cast<HMENU>(1), 0, nullptr);
        ASSERT_NE(child, 0);
        HDC whole = GetDC(top);
        RECT all{0, 0, 200, 100};
        FillRect(whole, &all, GetStockObject(WHITE_BRUSH));
        ReleaseDC(top, whole);
    }
    void TearDown() override { DestroyWindow(top); }

    COLORREF TopPixel(int x, int y) {
        HDC hdc = GetDC(top);
        COLORREF c = GetPixel(hdc, x, y);
        ReleaseDC(top, hdc);
        return c;
    }

    HWND top = 0;
    HWND child = 0;
};

TEST_F(WindowContext, ChildContextStartsAtItsOriginAndKeepsToItsRectangle) {
    HDC hdc = GetDC(child);
    HBRUSH red = CreateSolidBrush(RED);
    RECT huge{-100, -100, 1000, 1000};
    FillRect(hdc, &huge, red);
    ReleaseDC(child, hdc);
    DeleteObject(red);
    EXPECT_EQ(TopPixel(20, 10), RED);
    EXPECT_EQ(TopPixel(69, 39), RED);
    EXPECT_EQ(TopPixel(19, 10), RGB(255, 255, 255));
    EXPECT_EQ(TopPixel(70, 39), RGB(255, 255, 255));
    EXPECT_EQ(TopPixel(20, 40), RGB(255, 255, 255));
}

TEST_F(WindowContext, HiddenChildDrawsNothing) {
    ShowWindow(child, SW_HIDE);
    HDC hdc = GetDC(child);
    HBRUSH red = CreateSolidBrush(RED);
    RECT r{0, 0, 50, 30};
    FillRect(hdc, &r, red);
    ReleaseDC(child, hdc);
    DeleteObject(red);
    EXPECT_EQ(TopPixel(30, 20), RGB(255, 255, 255));
}

TEST_F(WindowContext, ContextOfAWindowThatIsGoneDrawsNothingAndFailsSafely) {
    HDC hdc = GetDC(child);
    DestroyWindow(child);
    RECT r{0, 0, 10, 10};
    EXPECT_EQ(FillRect(hdc, &r, GetStockObject(BLACK_BRUSH)), 0);
    EXPECT_EQ(ReleaseDC(child, hdc), 1);
}

}  // namespace
