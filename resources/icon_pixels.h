// The programs' 32 × 32 icons, painted pixel by pixel (at compile time where the caller wants).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

constexpr int ICON_SIZE = 32;
using IconPixels = std::array<std::uint32_t, ICON_SIZE * ICON_SIZE>;

// Paints the rectangle from (left, top) up to, not including, (right, bottom) in one colour.
constexpr void FillPixels(IconPixels& p, int left, int top, int right, int bottom, std::uint32_t colour) {
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) p[static_cast<std::size_t>(y * ICON_SIZE + x)] = colour;
}
