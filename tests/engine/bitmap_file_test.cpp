// BMP decoding: every supported depth, both row orders, and files that lie about their size.
#include "engine/bitmap_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {
using Bytes = std::vector<std::uint8_t>;

// BMP fields are stored low byte first: 0x0128 becomes 28 01.
void Put16(Bytes& b, unsigned v) {
    b.push_back(v & 0xFF);
    b.push_back((v >> 8) & 0xFF);
}
void Put32(Bytes& b, std::uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// A bitmap with the given palette (BGR order in the file) and rows of raw pixel bytes, bottom row first
// unless `topDown`.
Bytes Bitmap(int width, int height, int bits, const std::vector<std::uint32_t>& palette,
             const std::vector<Bytes>& rows, bool topDown = false) {
    Bytes b = {'B', 'M'};
    // The pixels follow the 14-byte file header, the 40-byte info header and four bytes for each
    // palette entry, so two colours put them at 62.
    std::uint32_t pixelsAt = 14 + 40 + static_cast<std::uint32_t>(palette.size()) * 4;
    Put32(b, 0);
    Put32(b, 0);
    Put32(b, pixelsAt);
    Put32(b, 40);
    Put32(b, static_cast<std::uint32_t>(width));
    // A negative height marks rows stored from the top down.
    Put32(b, static_cast<std::uint32_t>(topDown ? -height : height));
    Put16(b, 1);
    Put16(b, bits);
    Put32(b, 0);
    Put32(b, 0);
    Put32(b, 0);
    Put32(b, 0);
    Put32(b, static_cast<std::uint32_t>(palette.size()));
    Put32(b, 0);
    for (std::uint32_t rgb : palette)
        b.insert(b.end(), {std::uint8_t(rgb), std::uint8_t(rgb >> 8), std::uint8_t(rgb >> 16), 0});
    // Each row is filled up with zeros to a multiple of four bytes: six bytes get two, eight get
    // none.
    for (const Bytes& row : rows) {
        b.insert(b.end(), row.begin(), row.end());
        b.insert(b.end(), (4 - row.size() % 4) % 4, 0);
    }
    return b;
}

constexpr std::uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;

// A refused file gives an empty vector and leaves width and height untouched.
std::vector<std::uint32_t> Decode(const Bytes& file, int* width, int* height) {
    DecodedBitmap bitmap;
    if (!DecodeBitmapFile(file.data(), file.size(), &bitmap)) return {};
    *width = bitmap.width;
    *height = bitmap.height;
    return bitmap.argb;
}
}  // namespace

TEST(BitmapFile, EveryDepthDecodesToTopFirstOpaquePixels) {
    // The rows are listed as stored, so unless top-down, the last one is expected first. In the
    // 1-bit case 0b01000000 is the top row: indices 0, 1, 0, or red, blue, red. In the 4-bit case
    // the high half comes first, so 0x21 is index 2, then 1.
    struct Case {
        const char* what;
        Bytes file;
        int width, height;
        std::vector<std::uint32_t> expected;  // 0xRRGGBB, rows top first
    } cases[] = {
        {"1 bit",
         Bitmap(3, 2, 1, {kRed, kBlue}, {{0b10100000}, {0b01000000}}),
         3,
         2,
         {kRed, kBlue, kRed, kBlue, kRed, kBlue}},
        {"4 bits", Bitmap(3, 1, 4, {kRed, kGreen, kBlue}, {{0x21, 0x00}}), 3, 1, {kBlue, kGreen, kRed}},
        {"8 bits",
         Bitmap(2, 2, 8, {kRed, kGreen, kBlue, kWhite}, {{3, 2}, {1, 0}}),
         2,
         2,
         {kGreen, kRed, kWhite, kBlue}},
        {"24 bits", Bitmap(2, 1, 24, {}, {{0xFF, 0, 0, 0, 0, 0xFF}}), 2, 1, {kBlue, kRed}},
        {"top-down rows", Bitmap(1, 2, 8, {kRed, kGreen}, {{0}, {1}}, true), 1, 2, {kRed, kGreen}},
        {"an index past the palette shows black", Bitmap(1, 1, 8, {kRed}, {{5}}), 1, 1, {0}},
    };
    for (const Case& c : cases) {
        int width = 0, height = 0;
        std::vector<std::uint32_t> pixels = Decode(c.file, &width, &height);
        // Stops here on a wrong size, as the loop below indexes both vectors.
        ASSERT_EQ(pixels.size(), c.expected.size()) << c.what;
        EXPECT_EQ(width, c.width) << c.what;
        EXPECT_EQ(height, c.height) << c.what;
        for (std::size_t i = 0; i < pixels.size(); ++i)
            EXPECT_EQ(pixels[i], 0xFF000000u | c.expected[i]) << c.what << " " << i;
    }
}

TEST(BitmapFile, FilesThatAreNotUncompressedBitmapsOrAreCutShortAreRefused) {
    Bytes good = Bitmap(4, 4, 8, {kRed}, {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}});
    // Four 8-bit pixels need no padding, so the missing byte is a real pixel.
    Bytes cut(good.begin(), good.end() - 1);
    Bytes compressed = good;
    compressed[14 + 16] = 1;  // BI_RLE8
    Bytes sixteenBits = good;
    sixteenBits[14 + 14] = 16;
    Bytes huge = good;
    // The highest byte of the width, which turns 4 into 0x7F000004.
    huge[14 + 4 + 3] = 0x7F;  // a width of two thousand million pixels
    Bytes notBm = good;
    notBm[0] = 'X';
    // The twenty bytes are fewer than the 54 that the two headers take.
    for (const Bytes& bad : {cut, compressed, sixteenBits, huge, notBm, Bytes(20, 'B')}) {
        DecodedBitmap bitmap;
        EXPECT_FALSE(DecodeBitmapFile(bad.data(), bad.size(), &bitmap));
    }
    DecodedBitmap bitmap;
    // The unchanged file decodes, so each altered copy was refused for its one change.
    EXPECT_TRUE(DecodeBitmapFile(good.data(), good.size(), &bitmap));
}
