// BLAKE3 on sixteen inputs at once: each 512-bit register holds one state word of all sixteen,
// and AVX-512 rotates words in one instruction. Built for AVX-512 by the functions' target
// attribute alone, and called only where the processor has it.
#include "platform/internal/blake3_kernels.h"

#if defined(__x86_64__)
#if defined(__GNUC__) && !defined(__clang__)
// GCC 12's AVX-512 header leaves parts of some results undefined on purpose (`__m512i __Y = __Y;`),
// which its own -Wuninitialized then reports once the intrinsics are inlined here.
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>

namespace platform::blake3 {
namespace {
#define AVX512 __attribute__((always_inline, target("avx512f"))) inline

AVX512 void G(__m512i& a, __m512i& b, __m512i& c, __m512i& d, __m512i x, __m512i y) {
    a = _mm512_add_epi32(_mm512_add_epi32(a, b), x);
    d = _mm512_ror_epi32(_mm512_xor_si512(d, a), 16);
    c = _mm512_add_epi32(c, d);
    b = _mm512_ror_epi32(_mm512_xor_si512(b, c), 12);
    a = _mm512_add_epi32(_mm512_add_epi32(a, b), y);
    d = _mm512_ror_epi32(_mm512_xor_si512(d, a), 8);
    c = _mm512_add_epi32(c, d);
    b = _mm512_ror_epi32(_mm512_xor_si512(b, c), 7);
}

// Rows of sixteen words become columns: word j of row i moves to word i of row j. Pairs of rows
// are interleaved by words, then by pairs of words, which leaves in each 128-bit lane q of u[4g+j]
// word 4q+j of rows 4g to 4g+3; two shuffles of whole lanes gather those.
AVX512 void Transpose(__m512i* r) {
    __m512i t[16], u[16];
    for (int k = 0; k < 8; ++k) {
        t[2 * k] = _mm512_unpacklo_epi32(r[2 * k], r[2 * k + 1]);
        t[2 * k + 1] = _mm512_unpackhi_epi32(r[2 * k], r[2 * k + 1]);
    }
    for (int g = 0; g < 4; ++g) {
        u[4 * g] = _mm512_unpacklo_epi64(t[4 * g], t[4 * g + 2]);
        u[4 * g + 1] = _mm512_unpackhi_epi64(t[4 * g], t[4 * g + 2]);
        u[4 * g + 2] = _mm512_unpacklo_epi64(t[4 * g + 1], t[4 * g + 3]);
        u[4 * g + 3] = _mm512_unpackhi_epi64(t[4 * g + 1], t[4 * g + 3]);
    }
    for (int j = 0; j < 4; ++j) {
        __m512i lowLanes = _mm512_shuffle_i32x4(u[j], u[4 + j], 0x44);
        __m512i highLanes = _mm512_shuffle_i32x4(u[j], u[4 + j], 0xEE);
        __m512i lowLanes2 = _mm512_shuffle_i32x4(u[8 + j], u[12 + j], 0x44);
        __m512i highLanes2 = _mm512_shuffle_i32x4(u[8 + j], u[12 + j], 0xEE);
        r[j] = _mm512_shuffle_i32x4(lowLanes, lowLanes2, 0x88);
        r[4 + j] = _mm512_shuffle_i32x4(lowLanes, lowLanes2, 0xDD);
        r[8 + j] = _mm512_shuffle_i32x4(highLanes, highLanes2, 0x88);
        r[12 + j] = _mm512_shuffle_i32x4(highLanes, highLanes2, 0xDD);
    }
}

__attribute__((target("avx512f"))) void Many16(const ManyInputs& job, std::uint8_t* out) {
    __m512i h[16];
    for (int i = 0; i < 8; ++i) h[i] = _mm512_set1_epi32(static_cast<int>(kIv[i]));
    std::uint32_t low[16], high[16];
    for (int i = 0; i < 16; ++i) {
        std::uint64_t counter = job.counter + (job.countUp ? static_cast<std::uint64_t>(i) : 0);
        low[i] = static_cast<std::uint32_t>(counter);
        high[i] = static_cast<std::uint32_t>(counter >> 32);
    }
    const __m512i counterLow = _mm512_loadu_si512(low);
    const __m512i counterHigh = _mm512_loadu_si512(high);
    for (std::size_t b = 0; b < job.blocks; ++b) {
        __m512i m[16];
        for (int i = 0; i < 16; ++i)
            m[i] = _mm512_loadu_si512(job.input + static_cast<std::size_t>(i) * job.stride + b * kBlockSize);
        Transpose(m);
        std::uint32_t flags =
            job.flags | (b == 0 ? job.firstFlags : 0) | (b + 1 == job.blocks ? job.lastFlags : 0);
        __m512i v[16] = {h[0],
                         h[1],
                         h[2],
                         h[3],
                         h[4],
                         h[5],
                         h[6],
                         h[7],
                         _mm512_set1_epi32(static_cast<int>(kIv[0])),
                         _mm512_set1_epi32(static_cast<int>(kIv[1])),
                         _mm512_set1_epi32(static_cast<int>(kIv[2])),
                         _mm512_set1_epi32(static_cast<int>(kIv[3])),
                         counterLow,
                         counterHigh,
                         _mm512_set1_epi32(static_cast<int>(kBlockSize)),
                         _mm512_set1_epi32(static_cast<int>(flags))};
        BLAKE3_ROUNDS(G, v, m);
        for (int i = 0; i < 8; ++i) h[i] = _mm512_xor_si512(v[i], v[i + 8]);
    }
    // Back to one chaining value per input (the first eight words of each row; the rest are the
    // unused half of the square). The words are little-endian in memory as on disk.
    for (int i = 8; i < 16; ++i) h[i] = _mm512_setzero_si512();
    Transpose(h);
    for (int i = 0; i < 16; ++i)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 32 * i), _mm512_castsi512_si256(h[i]));
}
#undef AVX512
}  // namespace

ManyFunction Avx512Many16() {
    return __builtin_cpu_supports("avx512f") ? Many16 : nullptr;
}

}  // namespace platform::blake3

#else

namespace platform::blake3 {
ManyFunction Avx512Many16() {
    return nullptr;
}
}  // namespace platform::blake3

#endif
