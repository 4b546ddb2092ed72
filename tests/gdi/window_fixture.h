// A visible 200 × 100 top-level window over DefWindowProc, drawn on through its own device
// contexts and read back pixel by pixel.
#pragma once

#include <gtest/gtest.h>

#include "platform/gdi.h"
#include "platform/window.h"

class WindowTest : public ::testing::Test {
protected:
    static constexpr char HOST_CLASS[] = "GdiTestHost";

    void SetUp() override {
        static bool registered = false;
        if (!registered) {
            WNDCLASS wc;
            wc.lpfnWndProc = DefWindowProc;
            wc.lpszClassName = HOST_CLASS;
            RegisterClass(&wc);
            registered = true;
        }
        top = CreateWindow(HOST_CLASS, "Host", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, 0, 0, 0, nullptr);
        ASSERT_NE(top, 0);
    }
    void TearDown() override { DestroyWindow(top); }

    // The top window's pixel at client x, y.
    COLORREF Pixel(int x, int y) {
        HDC hdc = GetDC(top);
        COLORREF c = GetPixel(hdc, x, y);
        ReleaseDC(top, hdc);
        return c;
    }

    HWND top = 0;
};
