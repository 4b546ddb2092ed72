// BLAKE3's SIMD paths against its portable code: the input's first bytes choose a length (up to
// 600 KiB, so that whole runs of 8 and 16 chunks come up) and the sizes of the pieces it is fed in;
// the rest, spread over that length, are the bytes hashed. Every path must give the same digest.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/blake3.h"

namespace {
std::string DigestInPieces(const std::vector<std::uint8_t>& bytes, const std::uint8_t* sizes,
                           std::size_t sizeCount, int lanes) {
    platform::Blake3 hash(lanes);
    for (std::size_t at = 0, i = 0; at < bytes.size(); ++i) {
        // A piece of 1 to 64 KiB + 1 bytes, from two bytes of the input (the rest at once without).
        std::size_t piece = sizeCount < 2
                                ? bytes.size()
                                : 1 + (sizes[2 * i % sizeCount] | sizes[(2 * i + 1) % sizeCount] << 8);
        piece = std::min(piece, bytes.size() - at);
        hash.Update(bytes.data() + at, piece);
        at += piece;
    }
    return hash.HexDigest();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    std::size_t length = (data[0] | data[1] << 8 | data[2] << 16) % (600 * 1024 + 1);
    std::size_t sizeCount = data[3] % 16;
    data += 4, size -= 4;
    if (size < sizeCount) return 0;
    const std::uint8_t* sizes = data;
    data += sizeCount, size -= sizeCount;
    std::vector<std::uint8_t> bytes(length);
    // Each position differs from its neighbours' even when the input repeats.
    for (std::size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<std::uint8_t>((size ? data[i % size] : 0) + i * 131 + (i >> 10) * 7);
    std::string portable = DigestInPieces(bytes, sizes, sizeCount, 1);
    if (DigestInPieces(bytes, sizes, sizeCount, 8) != portable) std::abort();
    if (DigestInPieces(bytes, sizes, sizeCount, 16) != portable) std::abort();
    return 0;
}
