// BLAKE3's plain hash with its 256-bit output, for the package's manifest: the packer writes the
// digests, the launcher checks them as it reads, b3sum checks them by hand. Whole runs of chunks
// are hashed side by side with AVX-512 or AVX2 where the processor has them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/digest.h"

namespace platform {

class Blake3 final : public Digest {
public:
    Blake3() : Blake3(16) {}
    // `widestLanes` bounds the paths it may take: 16 (AVX-512), 8 (AVX2) or 1 (the portable code
    // alone), so that one path can be checked against another; each is taken only where the
    // processor has it.
    explicit Blake3(int widestLanes);
    void Update(const std::uint8_t* data, std::size_t size) override;
    std::string HexDigest() override;

private:
    void ChunkUpdate(const std::uint8_t* data, std::size_t size);
    void MergeStack(std::uint64_t chunks);
    void PushChainingValue(const std::uint8_t* cv, std::uint64_t chunksBefore);
    void Reset();

    int widestLanes_;
    // The chunk being hashed: its chaining value, its blocks done, its last block so far. The
    // last block stays pending until more input shows it is not the chunk's (or the root's) end.
    std::array<std::uint32_t, 8> chunkCv_;
    std::array<std::uint8_t, 64> block_;
    std::size_t blockSize_ = 0;
    std::size_t blocksDone_ = 0;
    std::uint64_t chunks_ = 0;  // whole chunks before the current one
    // Chaining values of the complete subtrees to the left, merged lazily so that none is
    // mistaken for the root. 54 levels hold 2^64 bytes.
    std::array<std::array<std::uint8_t, 32>, 54> stack_;
    std::size_t stackSize_ = 0;
};

}  // namespace platform
