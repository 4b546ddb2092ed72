// Windows bitmap files (BMP): uncompressed, 1, 4, 8 or 24 bits per pixel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct DecodedBitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;  // opaque 0xFFRRGGBB, rows top first
};

// False for anything else, or a file too short for what its headers announce.
bool DecodeBitmapFile(const std::uint8_t* data, std::size_t size, DecodedBitmap* out);
