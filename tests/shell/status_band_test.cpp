// The status band drawn pixel for pixel, read back from the headless backend's snapshots.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "platform/window.h"
#include "tests/support/kestrova_runner.h"
#include "tests/support/scripted_server.h"

namespace kestrovatest {
namespace {

using testsupport::ConnectionScript;
using testsupport::ScriptedServer;

// Checks the status band's drawing by reading single pixels from PNG snapshots through cairo. One
// run of the program yields three pictures, taken while receiving, after closing and after
// clearing, and a dump from which BandOf works out where the client area lies in them. The test
// then compares fixed points with the system colours and measures how far the text reaches. Valid
// must hold before At is called, because a picture that failed to load has no pixels; At does not
// check its coordinates either.
class Snapshot {
public:
    explicit Snapshot(const std::string& path)
        : surface_(cairo_image_surface_create_from_png(path.c_str())) {}
    ~Snapshot() { cairo_surface_destroy(surface_); }
    bool Valid() const { return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS; }
    COLORREF At(int x, int y) const {
        // cairo requires a flush before the pixel memory is read directly.
        cairo_surface_flush(surface_);
        const unsigned char* data = cairo_image_surface_get_data(surface_);
        int stride = cairo_image_surface_get_stride(surface_);
        // Rows are stride bytes apart, which may be more than four times the width. A pixel is one
        // 32-bit word in native byte order, with blue in the lowest byte.
        std::uint32_t argb = *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4);
        // COLORREF keeps red in the lowest byte, so the channels are taken apart and packed again.
        return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
    }

private:
    cairo_surface_t* surface_;
};

// The client area's geometry in the snapshot, from the dump: the pane sits at (0, bandHeight)
// of the client area and the toolbar buttons at y = 2.
struct Band {
    int originX, originY, R, B, bandHeight;
};

// Turns the dump's rectangles into offsets from the main window's corner. For example, with the
// main window's top at 100, the button's at 122 and the pane's at 150, originY is 20 and
// bandHeight 30.
Band BandOf(const JsonValue& dump) {
    const JsonValue& main = MainWindowOf(dump)["rect"];
    const JsonValue& pane = ControlOf(dump, 152)["rect"];
    const JsonValue& button = ControlOf(dump, 1003)["rect"];
    Band band;
    band.originX = pane[0].Int() - main[0].Int();
    band.originY = button[1].Int() - 2 - main[1].Int();
    band.bandHeight = pane[1].Int() - button[1].Int() + 2;
    band.R = pane[2].Int() - pane[0].Int();
    // The pane's bottom in client coordinates plus one more band height, as the status band is as
    // tall as the toolbar band. Continuing the example, a pane bottom at 400 gives 280 + 30 = 310.
    band.B = pane[3].Int() - main[1].Int() - band.originY + band.bandHeight;
    return band;
}

TEST(StatusBand, SevenRectanglesInTheirOrderAndAShorterTextWipesALongerOne) {
    // The five letters with CR and LF make the 7 bytes in the awaited title. Holding the
    // connection open keeps that text on the band until its picture is taken.
    ScriptedServer server(ConnectionScript().ReadLine().Send("hello\r\n").WaitForRelease());
    Kestrova kestrova(server);
    std::string receiving = kestrova.dir().File("receiving.png");
    std::string closed = kestrova.dir().File("closed.png");
    std::string cleared = kestrova.dir().File("cleared.png");
    // The server is released on the receiving dump, which the script places after the snapshot, so
    // the closing text cannot get into the first picture.
    RunResult run = kestrova.RunReleasing(
        {"-f:127.0.0.1"},
        "wait-title Finger - Received 7 bytes.\nsnapshot " + receiving +
            "\ndump receiving\nwait-title Kestrova (Finger - 127.0.0.1)\ndump band\nsnapshot " + closed +
            "\nkey Alt+A\nsnapshot " + cleared + "\nquit\n",
        server, {"receiving"});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    Band band = BandOf(kestrova.Dump("band"));
    // The coordinates below assume edges one pixel thick.
    ASSERT_EQ(GetSystemMetrics(SM_CYBORDER), 1);
    Snapshot shot(closed);
    ASSERT_TRUE(shot.Valid());
    const COLORREF face = GetSysColor(COLOR_BTNFACE), shadow = GetSysColor(COLOR_BTNSHADOW),
                   light = GetSysColor(COLOR_BTNHIGHLIGHT), dark = GetSysColor(COLOR_WINDOWTEXT);
    // S is the top row of the status band, directly below the pane.
    int R = band.R, B = band.B, S = B - band.bandHeight;
    struct Pixel {
        int x, y;
        COLORREF colour;
        const char* what;
    } pixels[] = {
        {0, S, dark, "dark line, left"},
        {R - 1, S, dark, "dark line, right"},
        {0, S + 1, light, "light line, left"},
        {R - 1, S + 1, light, "light line, right"},
        {0, S + 2, face, "background, top left"},
        {R - 1, B - 1, face, "background, bottom right"},
        {7, S + 3, face, "left of the panel"},
        {8, S + 3, shadow, "panel top edge, left end"},
        {R - 9, S + 3, shadow, "panel top edge, right end"},
        {8, B - 4, shadow, "panel left edge, bottom end"},
        {8, B - 3, light, "bottom edge covers the left edge"},
        {R - 9, B - 3, light, "panel bottom edge, right end"},
        {R - 8, S + 3, light, "panel right edge, top end"},
        {R - 8, B - 3, light, "panel right edge, bottom end"},
        {R - 7, S + 3, face, "right of the panel"},
        {8, B - 2, face, "below the panel"},
        {9, S + 4, face, "text box, top left"},
        {R - 10, B - 4, face, "text box, bottom right"},
    };
    for (const Pixel& p : pixels)
        EXPECT_EQ(shot.At(band.originX + p.x, band.originY + p.y), p.colour) << p.what;

    // The text box's pixels that are not button face: their count and the rightmost column.
    struct Ink {
        // Starting right at -1 lets column 0 or later replace it, and leaves -1 for a box without
        // text.
        int count = 0, right = -1;
    };
    auto inkOf = [&](const Snapshot& s) {
        Ink ink;
        // The bounds cover the text box alone, rows S + 4 to B - 4 and columns 9 to R - 10; the
        // panel's edges would otherwise count as ink.
        for (int y = S + 4; y < B - 3; ++y)
            for (int x = 9; x < R - 9; ++x)
                if (s.At(band.originX + x, band.originY + y) != face) {
                    ++ink.count;
                    ink.right = std::max(ink.right, x);
                }
        return ink;
    };
    // "Connection Closed." is drawn straight over "Finger - Received 7 bytes.", with no repaint
    // between: nothing of the longer text may be left to the right of the shorter one.
    Snapshot longer(receiving);
    ASSERT_TRUE(longer.Valid());
    Ink longInk = inkOf(longer), shortInk = inkOf(shot);
    // Without this a blank box would pass the next check, since its right of -1 is left of
    // anything.
    EXPECT_GT(shortInk.count, 20);
    EXPECT_LT(shortInk.right + 20, longInk.right);
    Snapshot empty(cleared);
    ASSERT_TRUE(empty.Valid());
    EXPECT_EQ(inkOf(empty).count, 0);
}

}  // namespace
}  // namespace kestrovatest
