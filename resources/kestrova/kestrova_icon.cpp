#include <cstdint>

#include "resources/icon_pixels.h"
#include "resources/kestrova/kestrova_resources.h"

namespace {

constexpr std::uint32_t OUTLINE = 0xFF202020;
constexpr std::uint32_t CASE = 0xFFC0C0C0;
constexpr std::uint32_t CASE_SHADOW = 0xFF808080;
constexpr std::uint32_t SCREEN = 0xFF1E5AA8;
constexpr std::uint32_t SCREEN_LINE = 0xFF9FD0FF;
constexpr std::uint32_t SKIN = 0xFFF2C48D;
constexpr std::uint32_t SKIN_SHADOW = 0xFFC8955E;
constexpr std::uint32_t CUFF = 0xFFFFFFFF;

// A box with a one-pixel outline.
constexpr void Box(IconPixels& p, int left, int top, int right, int bottom, std::uint32_t colour) {
    FillPixels(p, left, top, right, bottom, OUTLINE);
    FillPixels(p, left + 1, top + 1, right - 1, bottom - 1, colour);
}

constexpr IconPixels DrawIcon() {
    IconPixels p{};  // transparent
    // The computer: monitor with a screen of text lines, on a stand and a keyboard base.
    Box(p, 14, 12, 31, 26, CASE);
    FillPixels(p, 16, 14, 29, 23, SCREEN);
    FillPixels(p, 17, 16, 25, 17, SCREEN_LINE);
    FillPixels(p, 17, 18, 27, 19, SCREEN_LINE);
    FillPixels(p, 17, 20, 23, 21, SCREEN_LINE);
    FillPixels(p, 15, 24, 30, 25, CASE_SHADOW);
    FillPixels(p, 20, 26, 25, 28, OUTLINE);
    Box(p, 15, 28, 30, 31, CASE);
    // The hand: a cuff at the left, a fist, and the index finger pointing at the screen.
    Box(p, 0, 4, 4, 13, CUFF);
    Box(p, 3, 3, 11, 14, SKIN);
    FillPixels(p, 4, 7, 10, 8, SKIN_SHADOW);
    FillPixels(p, 4, 10, 10, 11, SKIN_SHADOW);
    Box(p, 10, 3, 19, 7, SKIN);
    FillPixels(p, 18, 4, 19, 6, SKIN_SHADOW);
    // The thumb folded over the fist.
    Box(p, 5, 12, 10, 16, SKIN);
    return p;
}

constexpr IconPixels ICON_PIXELS = DrawIcon();

}  // namespace

const IconImage& KestrovaIcon() {
    static const IconImage icon{ICON_SIZE, ICON_SIZE, ICON_PIXELS.data()};
    return icon;
}
