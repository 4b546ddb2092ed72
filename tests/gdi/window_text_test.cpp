// Opaque, clipped text on a window may be drawn late (a later one over the same box hides it):
// whatever reads or draws next must still see every text in the order it was given.
#include <cstring>

#include "tests/gdi/window_fixture.h"

namespace {

constexpr COLORREF RED = RGB(255, 0, 0);
constexpr COLORREF GREEN = RGB(0, 255, 0);
constexpr COLORREF BLUE = RGB(0, 0, 255);

class WindowText : public WindowTest {
protected:
    void OpaqueText(const RECT& box, COLORREF back, const char* text) {
        HDC hdc = GetDC(top);
        SetBkColor(hdc, back);
        ExtTextOut(hdc, box.left, box.top, ETO_OPAQUE | ETO_CLIPPED, &box, text,
                   static_cast<UINT>(std::strlen(text)), nullptr);
        ReleaseDC(top, hdc);
    }
};

TEST_F(WindowText, LaterTextOverTheSameBoxWinsAndASmallerOneLeavesTheRestShowing) {
    OpaqueText(RECT{10, 10, 60, 30}, RED, "first");
    OpaqueText(RECT{10, 10, 60, 30}, GREEN, "");
    EXPECT_EQ(Pixel(50, 25), GREEN);
    OpaqueText(RECT{10, 10, 60, 30}, RED, "first");
    OpaqueText(RECT{10, 10, 30, 30}, GREEN, "");
    EXPECT_EQ(Pixel(20, 25), GREEN);
    EXPECT_EQ(Pixel(50, 25), RED);
}

TEST_F(WindowText, DrawingAfterATextGoesOverIt) {
    OpaqueText(RECT{10, 10, 60, 30}, RED, "");
    HDC hdc = GetDC(top);
    HBRUSH blue = CreateSolidBrush(BLUE);
    RECT over{40, 10, 80, 30};
    FillRect(hdc, &over, blue);
    ReleaseDC(top, hdc);
    DeleteObject(blue);
    EXPECT_EQ(Pixel(20, 20), RED);
    EXPECT_EQ(Pixel(50, 20), BLUE);
}

}  // namespace
