// BLAKE3 on eight inputs at once: each 256-bit register holds one state word of all eight, so
// every instruction does a step of eight compressions. Built for AVX2 by the functions' target
// attribute alone, and called only where the processor has it.
#include "platform/internal/blake3_kernels.h"

#if defined(__x86_64__)
#include <immintrin.h>

#include <cstring>

namespace platform::blake3 {
namespace {
// Takes eight inputs of equal length, laid a fixed stride apart, and writes their 32-byte chaining
// values one after another. For each 64-byte block, Many8 loads a row per input, Transpose turns
// the rows into one register per message word, and BLAKE3_ROUNDS mixes them into the state through
// G. The folded state feeds the next block, and a last Transpose restores one row per input.
// Callers reach Many8 only through the pointer from Avx2Many8, which they must test for null.
#define AVX2 __attribute__((always_inline, target("avx2"))) inline

AVX2 __m256i Add(__m256i a, __m256i b) {
    return _mm256_add_epi32(a, b);
}
AVX2 __m256i Xor(__m256i a, __m256i b) {
    return _mm256_xor_si256(a, b);
}
// Rotations by whole bytes are byte shuffles; the others two shifts.
AVX2 __m256i Rotate16(__m256i x) {
    // The indexes run from the highest byte down, so the final 1, 0, 3, 2 swaps a word's halves:
    // 0x11223344 becomes 0x33441122. The shuffle works within each 128-bit half, hence the pattern
    // given twice.
    return _mm256_shuffle_epi8(x, _mm256_set_epi8(13, 12, 15, 14, 9, 8, 11, 10, 5, 4, 7, 6, 1, 0, 3, 2, 13,
                                                  12, 15, 14, 9, 8, 11, 10, 5, 4, 7, 6, 1, 0, 3, 2));
}
AVX2 __m256i Rotate8(__m256i x) {
    // Byte 0 takes byte 1 and byte 3 takes byte 0: 0x11223344 becomes 0x44112233.
    return _mm256_shuffle_epi8(x, _mm256_set_epi8(12, 15, 14, 13, 8, 11, 10, 9, 4, 7, 6, 5, 0, 3, 2, 1, 12,
                                                  15, 14, 13, 8, 11, 10, 9, 4, 7, 6, 5, 0, 3, 2, 1));
}
AVX2 __m256i Rotate12(__m256i x) {
    // The two shift counts must add up to 32, so that the bits shifted out on the right return on
    // the left.
    return _mm256_or_si256(_mm256_srli_epi32(x, 12), _mm256_slli_epi32(x, 20));
}
AVX2 __m256i Rotate7(__m256i x) {
    return _mm256_or_si256(_mm256_srli_epi32(x, 7), _mm256_slli_epi32(x, 25));
}

// Must match the scalar G step for step, or a digest would depend on the processor. Each line uses
// the result of the one before.
AVX2 void G(__m256i& a, __m256i& b, __m256i& c, __m256i& d, __m256i x, __m256i y) {
    a = Add(Add(a, b), x);
    d = Rotate16(Xor(d, a));
    c = Add(c, d);
    b = Rotate12(Xor(b, c));
    a = Add(Add(a, b), y);
    d = Rotate8(Xor(d, a));
    c = Add(c, d);
    b = Rotate7(Xor(b, c));
}

// Rows of eight words become columns: word j of row i moves to word i of row j.
AVX2 void Transpose(__m256i* r) {
    // Unpacking stays within 128-bit halves: t0 holds words 0 and 1 of rows 0 and 1 in its low
    // half, words 4 and 5 in its high half.
    __m256i t0 = _mm256_unpacklo_epi32(r[0], r[1]), t1 = _mm256_unpackhi_epi32(r[0], r[1]);
    __m256i t2 = _mm256_unpacklo_epi32(r[2], r[3]), t3 = _mm256_unpackhi_epi32(r[2], r[3]);
    __m256i t4 = _mm256_unpacklo_epi32(r[4], r[5]), t5 = _mm256_unpackhi_epi32(r[4], r[5]);
    __m256i t6 = _mm256_unpacklo_epi32(r[6], r[7]), t7 = _mm256_unpackhi_epi32(r[6], r[7]);
    // Now u0 holds word 0 of rows 0 to 3 below and word 4 of the same rows above.
    __m256i u0 = _mm256_unpacklo_epi64(t0, t2), u1 = _mm256_unpackhi_epi64(t0, t2);
    __m256i u2 = _mm256_unpacklo_epi64(t1, t3), u3 = _mm256_unpackhi_epi64(t1, t3);
    __m256i u4 = _mm256_unpacklo_epi64(t4, t6), u5 = _mm256_unpackhi_epi64(t4, t6);
    __m256i u6 = _mm256_unpacklo_epi64(t5, t7), u7 = _mm256_unpackhi_epi64(t5, t7);
    // 0x20 joins the low halves and 0x31 the high ones, so r[0] gets word 0 of all eight rows and
    // r[4] word 4.
    r[0] = _mm256_permute2x128_si256(u0, u4, 0x20);
    r[1] = _mm256_permute2x128_si256(u1, u5, 0x20);
    r[2] = _mm256_permute2x128_si256(u2, u6, 0x20);
    r[3] = _mm256_permute2x128_si256(u3, u7, 0x20);
    r[4] = _mm256_permute2x128_si256(u0, u4, 0x31);
    r[5] = _mm256_permute2x128_si256(u1, u5, 0x31);
    r[6] = _mm256_permute2x128_si256(u2, u6, 0x31);
    r[7] = _mm256_permute2x128_si256(u3, u7, 0x31);
}

__attribute__((target("avx2"))) void Many8(const ManyInputs& job, std::uint8_t* out) {
    __m256i h[8];
    for (int i = 0; i < 8; ++i) h[i] = _mm256_set1_epi32(static_cast<int>(kIv[i]));
    std::uint32_t low[8], high[8];
    for (int i = 0; i < 8; ++i) {
        // Added in 64 bits before the split, so a carry reaches the high word: from 0xFFFFFFFF,
        // input 1 gets low 0 and high 1. Parents do not count up and share one counter.
        std::uint64_t counter = job.counter + (job.countUp ? static_cast<std::uint64_t>(i) : 0);
        low[i] = static_cast<std::uint32_t>(counter);
        high[i] = static_cast<std::uint32_t>(counter >> 32);
    }
    const __m256i counterLow = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(low));
    const __m256i counterHigh = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(high));
    for (std::size_t b = 0; b < job.blocks; ++b) {
        __m256i m[16];
        for (int i = 0; i < 8; ++i) {
            const std::uint8_t* p = job.input + static_cast<std::size_t>(i) * job.stride + b * kBlockSize;
            m[i] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
            m[i + 8] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
        }
        // A block's sixteen words form two squares of eight; afterwards m[j] holds word j of every
        // input.
        Transpose(m);
        Transpose(m + 8);
        // An input of a single block is both first and last and gets both sets of flags.
        std::uint32_t flags =
            job.flags | (b == 0 ? job.firstFlags : 0) | (b + 1 == job.blocks ? job.lastFlags : 0);
        __m256i v[16] = {h[0],
                         h[1],
                         h[2],
                         h[3],
                         h[4],
                         h[5],
                         h[6],
                         h[7],
                         _mm256_set1_epi32(static_cast<int>(kIv[0])),
                         _mm256_set1_epi32(static_cast<int>(kIv[1])),
                         _mm256_set1_epi32(static_cast<int>(kIv[2])),
                         _mm256_set1_epi32(static_cast<int>(kIv[3])),
                         counterLow,
                         counterHigh,
                         _mm256_set1_epi32(static_cast<int>(kBlockSize)),
                         _mm256_set1_epi32(static_cast<int>(flags))};
        BLAKE3_ROUNDS(G, v, m);
        for (int i = 0; i < 8; ++i) h[i] = Xor(v[i], v[i + 8]);
    }
    // Back to one chaining value per input; the words are little-endian in memory as on disk.
    Transpose(h);
    for (int i = 0; i < 8; ++i) _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 32 * i), h[i]);
}
#undef AVX2
}  // namespace

ManyFunction Avx2Many8() {
    return __builtin_cpu_supports("avx2") ? Many8 : nullptr;
}

}  // namespace platform::blake3

#else

namespace platform::blake3 {
// Null makes HashMany fall through to the portable code.
ManyFunction Avx2Many8() {
    return nullptr;
}
}  // namespace platform::blake3

#endif
