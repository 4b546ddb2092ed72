/*
 * Turns an icon's straight-alpha 32-bit pixels into three forms: premultiplied pixels at its own
 * size, a square straight-alpha bitmap of a chosen size, and SVG text. Resizing premultiplies each
 * source pixel, sums the channels by covered area, then divides and undoes the premultiplication,
 * so the colour stored in transparent pixels cannot tint their neighbours. The functions keep no
 * state between calls and read argb without a null check, so the caller must pass an image that
 * has pixels.
 */
#include "platform/gdi/icon_renderings.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace platform::icons {

namespace {

// Adding 127 before dividing by 255 rounds to nearest: 200 at alpha 128 gives 25727 / 255 = 100.
// Alpha 255 leaves a channel unchanged and alpha 0 clears it.
std::uint32_t Premultiply(std::uint32_t p) {
    std::uint32_t a = p >> 24;
    auto scale = [a](std::uint32_t c) { return (c * a + 127) / 255; };
    return (a << 24) | (scale((p >> 16) & 0xFF) << 16) | (scale((p >> 8) & 0xFF) << 8) | scale(p & 0xFF);
}

// Premultiplied blue, green, red; alpha: weighted sums over an area, or one pixel's channels.
using Sums = std::array<std::uint64_t, 4>;

// Index c holds the channel at bit 8 * c, the order AreaAverage relies on when it packs the pixel
// again.
Sums Channels(std::uint32_t p) {
    return Sums{p & 0xFF, (p >> 8) & 0xFF, (p >> 16) & 0xFF, p >> 24};
}

// The average over `area` of premultiplied sums, back to straight alpha: the colour of the
// covered pixels, weighted by their alpha.
std::uint32_t AreaAverage(const Sums& sum, std::uint64_t area) {
    // Adding half the area rounds to nearest, and area must not be 0. An opaque and a clear pixel
    // of equal weight give (255 + 1) / 2 = 128.
    std::uint32_t a = static_cast<std::uint32_t>((sum[3] + area / 2) / area);
    std::uint32_t pixel = a << 24;
    // An alpha of 0 skips the loop, which would divide by it, and yields plain 0.
    for (int c = 0; c < 3 && a != 0; ++c) {
        std::uint64_t premultiplied = (sum[c] + area / 2) / area;
        std::uint64_t straight = std::min<std::uint64_t>(255, (premultiplied * 255 + a / 2) / a);
        pixel |= static_cast<std::uint32_t>(straight) << (8 * c);
    }
    return pixel;
}

}  // namespace

std::vector<std::uint32_t> Premultiplied(const IconImage& icon) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(icon.width) *
                                      static_cast<std::size_t>(icon.height));
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = Premultiply(icon.argb[i]);
    return pixels;
}

std::vector<std::uint32_t> AtSize(const IconImage& icon, int size) {
    std::vector<std::uint32_t> out(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
    if (size <= 0 || icon.width <= 0 || icon.height <= 0) return out;
    // For example, 16 × 16 to size 48 gives factor 3; a non-square icon or a reduction takes the
    // general path below.
    if (icon.width == icon.height && size % icon.width == 0) {
        // A whole multiple: every target pixel lies on one source pixel, whose average is its own.
        int factor = size / icon.width;
        for (int sy = 0; sy < icon.height; ++sy) {
            for (int sx = 0; sx < icon.width; ++sx) {
                // Going through the same premultiply and average steps with area 1 keeps the
                // rounding equal to the general path: 200 at alpha 128 comes back as 199.
                std::uint32_t pixel = AreaAverage(Channels(Premultiply(icon.argb[sy * icon.width + sx])), 1);
                auto row =
                    out.begin() + static_cast<long>(sy) * factor * size + static_cast<long>(sx) * factor;
                std::fill(row, row + factor, pixel);
            }
            // Only the top row of each block is computed; the other factor - 1 rows are copies of
            // it.
            auto first = out.begin() + static_cast<long>(sy) * factor * size;
            for (int copy = 1; copy < factor; ++copy) std::copy(first, first + size, first + copy * size);
        }
        return out;
    }
    // In units of 1 / (size × source size) of a pixel, so every edge falls on an integer.
    for (int ty = 0; ty < size; ++ty) {
        for (int tx = 0; tx < size; ++tx) {
            Sums sum{};
            std::uint64_t area = 0;
            // With width 32 and size 24, target pixel 1 spans 32 to 64, while source pixels 1 and
            // 2 span 24 to 48 and 48 to 72, so each covers 16 units.
            long long x0 = static_cast<long long>(tx) * icon.width, x1 = x0 + icon.width;
            long long y0 = static_cast<long long>(ty) * icon.height, y1 = y0 + icon.height;
            for (long long sy = y0 / size; sy * size < y1 && sy < icon.height; ++sy) {
                long long coverY = std::min(y1, (sy + 1) * size) - std::max(y0, sy * size);
                for (long long sx = x0 / size; sx * size < x1 && sx < icon.width; ++sx) {
                    long long coverX = std::min(x1, (sx + 1) * size) - std::max(x0, sx * size);
                    std::uint64_t weight = static_cast<std::uint64_t>(coverX * coverY);
                    Sums p = Channels(Premultiply(icon.argb[sy * icon.width + sx]));
                    for (int c = 0; c < 4; ++c) sum[c] += weight * p[c];
                    // The weights of one target pixel add up to width × height of the icon, so the
                    // divisor is never 0 here.
                    area += weight;
                }
            }
            out[static_cast<std::size_t>(ty) * size + tx] = AreaAverage(sum, area);
        }
    }
    return out;
}

std::string Svg(const IconImage& icon) {
    char line[160];
    std::snprintf(
        line, sizeof line,
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" viewBox=\"0 0 %d %d\" "
        "shape-rendering=\"crispEdges\">\n",
        icon.width, icon.height, icon.width, icon.height);
    std::string svg = line;
    for (int y = 0; y < icon.height; ++y) {
        for (int x = 0; x < icon.width;) {
            std::uint32_t p = icon.argb[y * icon.width + x];
            // A run is at least one pixel long, so x, which the loop header does not advance,
            // moves on each time.
            int run = 1;
            while (x + run < icon.width && icon.argb[y * icon.width + x + run] == p) ++run;
            if ((p >> 24) != 0) {
                // n marks where the text ends, so a partly transparent run can append its opacity
                // there; alpha 128 is written as 0.502.
                int n = std::snprintf(line, sizeof line,
                                      "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"1\" fill=\"#%06X\"", x,
                                      y, run, p & 0xFFFFFF);
                if ((p >> 24) != 0xFF)
                    std::snprintf(line + n, sizeof line - n, " fill-opacity=\"%.3f\"", (p >> 24) / 255.0);
                svg += line;
                svg += "/>\n";
            }
            x += run;
        }
    }
    svg += "</svg>\n";
    return svg;
}

}  // namespace platform::icons
