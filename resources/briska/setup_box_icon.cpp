/*
 * Draws the setup icon in code by laying filled rectangles over one another, later ones covering
 * earlier ones. SetupBoxIcon draws it once and hands out the same pixels each time.
 */
#include "resources/briska/setup_box_icon.h"

#include <cstdint>

#include "resources/icon_pixels.h"

namespace {
// The top byte of each colour is its opacity, 00 for clear and FF for solid, followed by red,
// green and blue.
constexpr std::uint32_t kClear = 0x00000000;
constexpr std::uint32_t kOutline = 0xFF000000;
constexpr std::uint32_t kCarton = 0xFFC8964B;
constexpr std::uint32_t kCartonShade = 0xFF9C6E32;
constexpr std::uint32_t kTape = 0xFFE8D8B0;
constexpr std::uint32_t kDisk = 0xFF2850A0;
constexpr std::uint32_t kLabel = 0xFFFFFFFF;
constexpr std::uint32_t kShutter = 0xFFC0C0C0;

// Right and bottom lie just outside the shape, as in FillPixels: a frame from 3 to 25 has its
// right edge in column 24.
void Frame(IconPixels& p, int left, int top, int right, int bottom) {
    FillPixels(p, left, top, right, top + 1, kOutline);
    FillPixels(p, left, bottom - 1, right, bottom, kOutline);
    FillPixels(p, left, top, left + 1, bottom, kOutline);
    FillPixels(p, right - 1, top, right, bottom, kOutline);
}

IconPixels Draw() {
    IconPixels p;
    p.fill(kClear);
    FillPixels(p, 3, 10, 25, 29, kCarton);       // front
    FillPixels(p, 25, 7, 29, 26, kCartonShade);  // side
    FillPixels(p, 6, 7, 29, 10, kCartonShade);   // lid
    Frame(p, 3, 10, 25, 29);
    FillPixels(p, 14, 2, 28, 16, kDisk);  // the disk standing behind the lid
    Frame(p, 14, 2, 28, 16);
    FillPixels(p, 17, 3, 25, 6, kShutter);
    FillPixels(p, 16, 9, 26, 15, kLabel);
    FillPixels(p, 12, 10, 16, 29, kTape);  // over the frames and the disk's foot
    return p;
}
}  // namespace

IconImage SetupBoxIcon() {
    // The returned image holds only a pointer to the pixels, so they must outlive the call.
    static const IconPixels pixels = Draw();
    return {ICON_SIZE, ICON_SIZE, pixels.data()};
}
