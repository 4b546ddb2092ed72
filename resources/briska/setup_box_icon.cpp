#include "resources/briska/setup_box_icon.h"

#include <array>
#include <cstdint>

namespace {
constexpr int kSize = 32;
constexpr std::uint32_t kClear = 0x00000000;
constexpr std::uint32_t kOutline = 0xFF000000;
constexpr std::uint32_t kCarton = 0xFFC8964B;
constexpr std::uint32_t kCartonShade = 0xFF9C6E32;
constexpr std::uint32_t kTape = 0xFFE8D8B0;
constexpr std::uint32_t kDisk = 0xFF2850A0;
constexpr std::uint32_t kLabel = 0xFFFFFFFF;
constexpr std::uint32_t kShutter = 0xFFC0C0C0;

void Fill(std::array<std::uint32_t, kSize * kSize>& p, int left, int top, int right, int bottom,
          std::uint32_t c) {
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) p[y * kSize + x] = c;
}

void Frame(std::array<std::uint32_t, kSize * kSize>& p, int left, int top, int right, int bottom) {
    Fill(p, left, top, right, top + 1, kOutline);
    Fill(p, left, bottom - 1, right, bottom, kOutline);
    Fill(p, left, top, left + 1, bottom, kOutline);
    Fill(p, right - 1, top, right, bottom, kOutline);
}

std::array<std::uint32_t, kSize * kSize> Draw() {
    std::array<std::uint32_t, kSize * kSize> p;
    p.fill(kClear);
    Fill(p, 3, 10, 25, 29, kCarton);       // front
    Fill(p, 25, 7, 29, 26, kCartonShade);  // side
    Fill(p, 6, 7, 29, 10, kCartonShade);   // lid
    Frame(p, 3, 10, 25, 29);
    Fill(p, 12, 10, 16, 29, kTape);
    Fill(p, 14, 2, 28, 16, kDisk);  // the disk standing behind the lid
    Frame(p, 14, 2, 28, 16);
    Fill(p, 17, 3, 25, 6, kShutter);
    Fill(p, 16, 9, 26, 15, kLabel);
    Fill(p, 12, 10, 16, 29, kTape);
    return p;
}
}  // namespace

IconImage SetupBoxIcon() {
    static const std::array<std::uint32_t, kSize* kSize> pixels = Draw();
    return {kSize, kSize, pixels.data()};
}
