// BLAKE3's compression, and the hashing of many inputs at once (whole chunks, or parent nodes) on
// which its speed rests: portable code, and AVX2 and AVX-512 versions where the processor has them.
// All are here so that each can be checked against the others.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::blake3 {

constexpr std::size_t kBlockSize = 64;
constexpr std::size_t kChunkSize = 1024;
constexpr std::uint32_t kChunkStart = 1, kChunkEnd = 2, kParent = 4, kRoot = 8;
extern const std::uint32_t kIv[8];
// The message words' order in each of the seven rounds: round 0 takes them in order, each later
// round permutes the one before by 2, 6, 3, 10, 7, 0, 4, 13, 1, 11, 12, 5, 9, 14, 15, 8. A
// constant, so that fully unrolled rounds index registers, not memory.
inline constexpr std::uint8_t kSchedule[7][16] = {
    {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
    {2, 6, 3, 10, 7, 0, 4, 13, 1, 11, 12, 5, 9, 14, 15, 8},
    {3, 4, 10, 12, 13, 2, 7, 14, 6, 5, 9, 0, 11, 15, 8, 1},
    {10, 7, 12, 9, 14, 3, 13, 15, 4, 0, 11, 2, 5, 8, 1, 6},
    {12, 13, 9, 11, 15, 10, 14, 8, 7, 2, 5, 3, 0, 1, 6, 4},
    {9, 14, 11, 5, 8, 12, 15, 1, 13, 3, 0, 10, 2, 6, 4, 7},
    {11, 15, 5, 0, 1, 9, 8, 6, 14, 10, 2, 12, 3, 4, 7, 13},
};

// The seven rounds over the state `v` and message `m` (arrays of words, or of vectors of words),
// `G` the quarter-round on references: the columns, then the diagonals. Written out, so that every
// index is a constant and the state stays in registers.
#define BLAKE3_ROUND(G, v, m, r)                                                             \
    (G)((v)[0], (v)[4], (v)[8], (v)[12], (m)[kSchedule[(r)][0]], (m)[kSchedule[(r)][1]]);    \
    (G)((v)[1], (v)[5], (v)[9], (v)[13], (m)[kSchedule[(r)][2]], (m)[kSchedule[(r)][3]]);    \
    (G)((v)[2], (v)[6], (v)[10], (v)[14], (m)[kSchedule[(r)][4]], (m)[kSchedule[(r)][5]]);   \
    (G)((v)[3], (v)[7], (v)[11], (v)[15], (m)[kSchedule[(r)][6]], (m)[kSchedule[(r)][7]]);   \
    (G)((v)[0], (v)[5], (v)[10], (v)[15], (m)[kSchedule[(r)][8]], (m)[kSchedule[(r)][9]]);   \
    (G)((v)[1], (v)[6], (v)[11], (v)[12], (m)[kSchedule[(r)][10]], (m)[kSchedule[(r)][11]]); \
    (G)((v)[2], (v)[7], (v)[8], (v)[13], (m)[kSchedule[(r)][12]], (m)[kSchedule[(r)][13]]);  \
    (G)((v)[3], (v)[4], (v)[9], (v)[14], (m)[kSchedule[(r)][14]], (m)[kSchedule[(r)][15]])
#define BLAKE3_ROUNDS(G, v, m)    \
    do {                          \
        BLAKE3_ROUND(G, v, m, 0); \
        BLAKE3_ROUND(G, v, m, 1); \
        BLAKE3_ROUND(G, v, m, 2); \
        BLAKE3_ROUND(G, v, m, 3); \
        BLAKE3_ROUND(G, v, m, 4); \
        BLAKE3_ROUND(G, v, m, 5); \
        BLAKE3_ROUND(G, v, m, 6); \
    } while (false)

// The first 8 words of the compression's output (a chaining value), or all 16 when `wide`.
void Compress(const std::uint32_t cv[8], const std::uint8_t block[64], std::uint64_t counter,
              std::uint32_t blockSize, std::uint32_t flags, std::uint32_t* out, bool wide = false);

// Hashes `count` inputs of `blocks` whole blocks each, `stride` bytes apart, every one from the
// IV: input i with the counter `counter` + i when `countUp` (chunks), else `counter` (parents);
// every block with `flags`, the first also with `firstFlags`, the last with `lastFlags`. Input i's
// chaining value goes to `out` + 32 i, little-endian.
struct ManyInputs {
    const std::uint8_t* input;
    std::size_t stride;
    std::size_t blocks;
    std::uint64_t counter;
    bool countUp;
    std::uint32_t flags, firstFlags, lastFlags;
};
void PortableMany(const ManyInputs& job, std::size_t count, std::uint8_t* out);
// Exactly 8 or 16 inputs; null where the processor lacks the instructions.
using ManyFunction = void (*)(const ManyInputs& job, std::uint8_t* out);
ManyFunction Avx2Many8();
ManyFunction Avx512Many16();

}  // namespace platform::blake3
