// The program icon at the icon theme's sizes and as SVG.
#include "platform/gdi/icon_renderings.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

// A 4 × 4 icon: opaque red left half, transparent right half but one half-transparent blue pixel.
constexpr std::uint32_t R = 0xFFFF0000, T = 0x00000000, B = 0x800000FF;
constexpr std::array<std::uint32_t, 16> kPixels = {R, R, T, T, R, R, T, B, R, R, T, T, R, R, T, T};
const IconImage kIcon{4, 4, kPixels.data()};

TEST(IconRenderings, EnlargingRepeatsPixelsAndShrinkingAveragesThemByArea) {
    EXPECT_EQ(platform::icons::AtSize(kIcon, 4), std::vector<std::uint32_t>(kPixels.begin(), kPixels.end()));

    std::vector<std::uint32_t> doubled = platform::icons::AtSize(kIcon, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(doubled[y * 8 + x], kPixels[(y / 2) * 4 + x / 2]) << x << "," << y;

    std::vector<std::uint32_t> halved = platform::icons::AtSize(kIcon, 2);
    EXPECT_EQ(halved[0], R);
    EXPECT_EQ(halved[2], R);
    EXPECT_EQ(halved[3], 0u);
    // One quarter of a half-transparent blue: alpha 32, the colour stays pure blue.
    EXPECT_EQ(halved[1], 0x200000FFu);

    // 1.5 times: the red run stays whole; a target pixel astride the blue one takes its share.
    std::vector<std::uint32_t> six = platform::icons::AtSize(kIcon, 6);
    EXPECT_EQ(six[0], R);
    EXPECT_EQ(six[2], R);
    EXPECT_EQ(six[3], 0u);
    EXPECT_EQ(six[2 * 6 + 4], 0x400000FFu);  // half of it across, all of it down
    EXPECT_EQ(six[1 * 6 + 4], 0x200000FFu);  // a quarter
}

// A faint colour is averaged through its premultiplied form, which keeps less of it: red 0x37 at
// alpha 0x10 comes back as 0x30, at its own size and enlarged alike.
TEST(IconRenderings, AFaintPixelShowsTheSameColourAtItsOwnSizeAndEnlarged) {
    constexpr std::uint32_t kFaint = 0x10370000, kShown = 0x10300000;
    const std::array<std::uint32_t, 4> pixels = {kFaint, R, T, B};
    const IconImage icon{2, 2, pixels.data()};
    for (int size : {2, 6}) {
        std::vector<std::uint32_t> out = platform::icons::AtSize(icon, size);
        int factor = size / 2;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                std::uint32_t source = pixels[(y / factor) * 2 + x / factor];
                EXPECT_EQ(out[y * size + x], source == kFaint ? kShown : source)
                    << size << ": " << x << "," << y;
            }
    }
}

TEST(IconRenderings, SvgDrawsOneRectanglePerRunAndNothingForTransparentPixels) {
    std::string svg = platform::icons::Svg(kIcon);
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    EXPECT_NE(svg.find("viewBox=\"0 0 4 4\""), std::string::npos);
    std::size_t rects = 0;
    for (std::size_t at = svg.find("<rect"); at != std::string::npos; at = svg.find("<rect", at + 1)) ++rects;
    EXPECT_EQ(rects, 5u);  // a red run in each row and the blue pixel
    EXPECT_NE(svg.find("<rect x=\"0\" y=\"0\" width=\"2\" height=\"1\" fill=\"#FF0000\"/>"),
              std::string::npos);
    EXPECT_NE(
        svg.find("<rect x=\"3\" y=\"1\" width=\"1\" height=\"1\" fill=\"#0000FF\" fill-opacity=\"0.502\"/>"),
        std::string::npos);
    EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
}

}  // namespace
