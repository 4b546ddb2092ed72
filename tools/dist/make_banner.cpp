// make_banner OUTPUT.bmp: the setup dialog's banner, an 8-bit Windows bitmap of 241 × 121 pixels:
// a sky-blue gradient behind a carton, as the setup icon draws it.
#include <cstdint>
#include <fstream>
#include <iostream>
#include <vector>

namespace {
constexpr int kWidth = 241;
constexpr int kHeight = 121;
constexpr int kGradientColours = 64;
// These palette indexes start right after the gradient's 0 to 63, so kCarton must stay equal to
// kGradientColours. kOutline has no branch in the palette loop and so keeps its black default.
enum : std::uint8_t { kCarton = 64, kShade, kTape, kOutline, kDisk, kLabel };

// Bitmap fields are little-endian whatever the host: 0x0102 is stored as 02 01.
void Put16(std::vector<std::uint8_t>& out, unsigned v) {
    out.push_back(v & 0xFF);
    out.push_back((v >> 8) & 0xFF);
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// The right and bottom edges are excluded. Nothing is clipped, so the box must lie within the 241
// × 121 pixels.
void Box(std::vector<std::uint8_t>& pixels, int left, int top, int right, int bottom, std::uint8_t colour) {
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) pixels[y * kWidth + x] = colour;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_banner OUTPUT.bmp\n";
        return 2;
    }
    std::vector<std::uint8_t> pixels(kWidth * kHeight);  // rows top first
    // Integer division keeps the index within the gradient: row 0 gives 0, row 60 gives 31 and the
    // last row, 120, gives 63.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            pixels[y * kWidth + x] = static_cast<std::uint8_t>(y * kGradientColours / kHeight);
    // Later boxes paint over earlier ones, so the order matters. The carton is inset by 2 pixels
    // in its outline, which leaves a 2-pixel border; the disk is framed the same way.
    Box(pixels, 78, 34, 162, 106, kOutline);
    Box(pixels, 80, 36, 160, 104, kCarton);
    Box(pixels, 160, 26, 176, 100, kShade);
    Box(pixels, 90, 26, 176, 36, kShade);
    Box(pixels, 112, 36, 128, 104, kTape);
    Box(pixels, 130, 8, 174, 52, kOutline);
    Box(pixels, 132, 10, 172, 50, kDisk);
    Box(pixels, 138, 30, 166, 48, kLabel);

    // Bitmap rows are padded to a multiple of 4 bytes: 241 becomes 244.
    const int stride = (kWidth + 3) & ~3;
    const int paletteSize = 256 * 4;
    // File header, info header and palette: 14 + 40 + 1024 = 1078, where the pixels begin.
    const std::uint32_t pixelsAt = 14 + 40 + paletteSize;
    std::vector<std::uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    Put32(out, pixelsAt + stride * kHeight);
    Put32(out, 0);
    Put32(out, pixelsAt);
    Put32(out, 40);
    Put32(out, kWidth);
    Put32(out, kHeight);  // bottom-up
    Put16(out, 1);
    Put16(out, 8);
    Put32(out, 0);
    Put32(out, stride * kHeight);
    Put32(out, 3780);
    Put32(out, 3780);
    Put32(out, 256);
    Put32(out, 0);
    for (int i = 0; i < 256; ++i) {
        std::uint8_t r = 0, g = 0, b = 0;
        if (i < kGradientColours) {
            // The brightest entry, i = 63, is 166, 216, 233, so no channel overflows its byte.
            r = static_cast<std::uint8_t>(40 + i * 2);
            g = static_cast<std::uint8_t>(90 + i * 2);
            b = static_cast<std::uint8_t>(170 + i);
        } else if (i == kCarton) {
            r = 0xC8, g = 0x96, b = 0x4B;
        } else if (i == kShade) {
            r = 0x9C, g = 0x6E, b = 0x32;
        } else if (i == kTape) {
            r = 0xE8, g = 0xD8, b = 0xB0;
        } else if (i == kDisk) {
            r = 0x28, g = 0x50, b = 0xA0;
        } else if (i == kLabel) {
            r = g = b = 0xFF;
        }
        // Palette entries are stored blue first, with a reserved zero byte last.
        out.insert(out.end(), {b, g, r, 0});
    }
    // A positive height means the bottom row comes first, while `pixels` has the top row first.
    for (int y = kHeight - 1; y >= 0; --y) {
        out.insert(out.end(), pixels.begin() + y * kWidth, pixels.begin() + (y + 1) * kWidth);
        out.insert(out.end(), stride - kWidth, 0);
    }
    std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    return file ? 0 : 1;
}
