// A program icon at other sizes than its own and as SVG: for the window manager's icon property
// and the icon theme. The icons are pixel art, so every rendering keeps the pixels square.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/resources.h"

namespace platform::icons {

// The icon's own pixels with their colours premultiplied by alpha, as cairo wants them.
std::vector<std::uint32_t> Premultiplied(const IconImage& icon);

// size × size pixels, 0xAARRGGBB with straight alpha, rows top first: each target pixel is the
// area average of the source pixels under it, taken premultiplied (an integer enlargement repeats
// each pixel as the icon's own size shows it).
std::vector<std::uint32_t> AtSize(const IconImage& icon, int size);

// An SVG document of the icon: one square per run of equal pixels in a row, crisp at any size.
std::string Svg(const IconImage& icon);

}  // namespace platform::icons
