/*
 * Turns a bitmap file held in memory into opaque 32-bit pixels. The headers are read first, then
 * the palette where the depth has one, then the rows, with the extents of palette and pixels
 * compared with the file size beforehand. The output is touched only after the last check, so a
 * refused file leaves it as it was.
 */
#include "engine/bitmap_file.h"

#include "platform/little_endian.h"

using platform::ReadLe16;
using platform::ReadLe32;

namespace {
constexpr std::size_t kFileHeaderSize = 14;
// Bounds the output buffer: this many pixels take 256 MiB at four bytes each.
constexpr std::int64_t kMaxPixels = 64 * 1024 * 1024;

std::uint32_t Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return 0xFF000000u | (static_cast<std::uint32_t>(r) << 16) | (static_cast<std::uint32_t>(g) << 8) | b;
}
}  // namespace

bool DecodeBitmapFile(const std::uint8_t* data, std::size_t size, DecodedBitmap* out) {
    if (size < kFileHeaderSize + 12 || data[0] != 'B' || data[1] != 'M') return false;
    std::size_t pixelsAt = ReadLe32(data + 10);
    const std::uint8_t* info = data + kFileHeaderSize;
    std::size_t infoSize = ReadLe32(info);
    // 64 bits wide, so that negating the lowest 32-bit height and multiplying the two sides cannot
    // overflow.
    std::int64_t width, height;
    unsigned bits;
    std::size_t paletteEntrySize = 4;
    std::size_t colours = 0;
    if (infoSize == 12) {  // the OS/2 core header
        width = ReadLe16(info + 4);
        height = static_cast<std::int16_t>(ReadLe16(info + 6));
        bits = ReadLe16(info + 10);
        paletteEntrySize = 3;
    } else {
        if (infoSize < 40 || size < kFileHeaderSize + 40) return false;
        width = static_cast<std::int32_t>(ReadLe32(info + 4));
        height = static_cast<std::int32_t>(ReadLe32(info + 8));
        bits = ReadLe16(info + 14);
        if (ReadLe32(info + 16) != 0) return false;  // compressed
        colours = ReadLe32(info + 32);
    }
    // A negative height marks rows stored top first; otherwise the bottom row comes first in the
    // file.
    bool topDown = height < 0;
    if (topDown) height = -height;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24) return false;
    if (width <= 0 || height <= 0 || width * height > kMaxPixels) return false;

    std::vector<std::uint32_t> palette;
    if (bits <= 8) {
        std::size_t most = std::size_t{1} << bits;
        // A count of zero means a full table, and a larger one is cut to what an index can reach.
        if (colours == 0 || colours > most) colours = most;
        std::size_t paletteAt = kFileHeaderSize + infoSize;
        if (paletteAt > size || (size - paletteAt) / paletteEntrySize < colours) return false;
        for (std::size_t i = 0; i < colours; ++i) {
            const std::uint8_t* e = data + paletteAt + i * paletteEntrySize;
            palette.push_back(Rgb(e[2], e[1], e[0]));
        }
        palette.resize(most, Rgb(0, 0, 0));  // indices past the table show black
    }
    // Rows are padded to four bytes: 5 pixels of 24 bits are 120 bits, which gives 16 bytes, not
    // 15.
    std::size_t stride = static_cast<std::size_t>((width * bits + 31) / 32) * 4;
    // Dividing the bytes left avoids a product that could overflow; the stride is at least 4, as
    // the width is positive.
    if (pixelsAt > size || (size - pixelsAt) / stride < static_cast<std::size_t>(height)) return false;

    out->width = static_cast<int>(width);
    out->height = static_cast<int>(height);
    out->argb.assign(static_cast<std::size_t>(width * height), 0);
    for (std::int64_t y = 0; y < height; ++y) {
        const std::uint8_t* row =
            data + pixelsAt + stride * static_cast<std::size_t>(topDown ? y : height - 1 - y);
        std::uint32_t* dst = out->argb.data() + y * width;
        for (std::int64_t x = 0; x < width; ++x) {
            if (bits == 24) {
                const std::uint8_t* p = row + x * 3;
                dst[x] = Rgb(p[2], p[1], p[0]);
                continue;
            }
            std::int64_t bit = x * bits;
            // The leftmost pixel sits in the highest bits: at 4 bits, x = 0 shifts by 4 and x = 1
            // by 0.
            unsigned index = (row[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
            dst[x] = palette[index];
        }
    }
    return true;
}
