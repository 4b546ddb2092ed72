/*
 * Computes SHA-256 over data given in pieces of any size and returns the digest as lowercase hex.
 * Update sends whole 64-byte blocks to a block function and keeps the remainder in pending_ for
 * the next call; HexDigest sends the padding the same way, then reads state_ and resets the
 * object. Blocks picks the processor's SHA instructions or the portable loop. Both take the same
 * eight-word state in the same layout, so either can serve any call.
 */
#include "platform/sha256.h"

#include <algorithm>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>
#endif

#include "platform/internal/sha256_blocks.h"

namespace platform {

namespace {
constexpr std::uint32_t kRounds[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

constexpr std::array<std::uint32_t, 8> kInitial = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                                   0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

// n must be 1 to 31: with 0 the left shift would be by 32, which is undefined.
std::uint32_t Rotate(std::uint32_t x, int n) {
    return (x >> n) | (x << (32 - n));
}

#if defined(__x86_64__) || defined(__i386__)
// Two rounds per sha256rnds2 on the state held as ABEF and CDGH; sha256msg1/msg2 extend the
// message four words at a time.
__attribute__((target("sha,ssse3,sse4.1"))) void ShaNiBlocks(std::uint32_t* state, const std::uint8_t* data,
                                                             std::size_t blocks) {
    // Reverses the bytes within each 32-bit word, since SHA-256 reads its message big-endian and
    // x86 loads little-endian.
    const __m128i byteSwap = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);
    // The register names read from the highest word down, while state holds a to h from the lowest
    // address up; these four steps regroup the words as sha256rnds2 wants them.
    __m128i cdab = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state)), 0xB1);
    __m128i efgh = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state + 4)), 0x1B);
    __m128i abef = _mm_alignr_epi8(cdab, efgh, 8);
    __m128i cdgh = _mm_blend_epi16(efgh, cdab, 0xF0);
    for (; blocks > 0; --blocks, data += 64) {
        const __m128i abefBefore = abef;
        const __m128i cdghBefore = cdgh;
        __m128i message[4];
        for (int i = 0; i < 4; ++i)
            message[i] =
                _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * i)), byteSwap);
        // Each group does four rounds, 64 in all; message is a ring of four vectors, the oldest
        // being replaced by the words needed four groups later.
        for (int group = 0; group < 16; ++group) {
            __m128i& words = message[group & 3];
            __m128i sum =
                _mm_add_epi32(words, _mm_loadu_si128(reinterpret_cast<const __m128i*>(kRounds + 4 * group)));
            // After two rounds the new CDGH is simply the old ABEF, so each call computes only a
            // new ABEF. The first result goes into cdgh and the second into abef, which puts both
            // names right again after four rounds.
            cdgh = _mm_sha256rnds2_epu32(cdgh, abef, sum);
            // 0x0E brings the upper two sums down, as the instruction reads only the lower two.
            abef = _mm_sha256rnds2_epu32(abef, cdgh, _mm_shuffle_epi32(sum, 0x0E));
            // Groups 0 to 11 produce words 16 to 63; the last four groups need no successors.
            if (group < 12) {
                // The words of group + 4, from those of groups + 0 to + 3.
                const __m128i& next = message[(group + 1) & 3];
                const __m128i& third = message[(group + 2) & 3];
                const __m128i& fourth = message[(group + 3) & 3];
                // The alignr picks the words seven places before the new ones. The sha256msg2 step
                // must come last, because its upper two results depend on its lower two.
                __m128i w =
                    _mm_add_epi32(_mm_sha256msg1_epu32(words, next), _mm_alignr_epi8(fourth, third, 4));
                words = _mm_sha256msg2_epu32(w, fourth);
            }
        }
        abef = _mm_add_epi32(abef, abefBefore);
        cdgh = _mm_add_epi32(cdgh, cdghBefore);
    }
    // Undoes the regrouping, so that state is again a to h in memory.
    __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
    __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_blend_epi16(feba, dchg, 0xF0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state + 4), _mm_alignr_epi8(dchg, feba, 8));
}
#endif

// Chosen once: the instructions are asked for at the first digest.
sha256::BlocksFunction Blocks() {
    // A function-local static is initialized once, even when several threads arrive together.
    static const sha256::BlocksFunction chosen = [] {
        sha256::BlocksFunction accelerated = sha256::AcceleratedBlocks();
        return accelerated ? accelerated : sha256::PortableBlocks;
    }();
    return chosen;
}
}  // namespace

namespace sha256 {

void PortableBlocks(std::uint32_t* state, const std::uint8_t* data, std::size_t blocks) {
    for (; blocks > 0; --blocks, data += 64) {
        std::uint32_t w[64];
        // Building each word from bytes gives big-endian order whatever the host's own order is.
        for (int i = 0; i < 16; ++i)
            w[i] = static_cast<std::uint32_t>(data[4 * i]) << 24 |
                   static_cast<std::uint32_t>(data[4 * i + 1]) << 16 |
                   static_cast<std::uint32_t>(data[4 * i + 2]) << 8 | data[4 * i + 3];
        for (int i = 16; i < 64; ++i) {
            std::uint32_t s0 = Rotate(w[i - 15], 7) ^ Rotate(w[i - 15], 18) ^ (w[i - 15] >> 3);
            std::uint32_t s1 = Rotate(w[i - 2], 17) ^ Rotate(w[i - 2], 19) ^ (w[i - 2] >> 10);
            w[i] = w[i - 16] + s0 + w[i - 7] + s1;
        }
        std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
        std::uint32_t e = state[4], f = state[5], g = state[6], h = state[7];
        for (int i = 0; i < 64; ++i) {
            std::uint32_t t1 =
                h + (Rotate(e, 6) ^ Rotate(e, 11) ^ Rotate(e, 25)) + ((e & f) ^ (~e & g)) + kRounds[i] + w[i];
            std::uint32_t t2 = (Rotate(a, 2) ^ Rotate(a, 13) ^ Rotate(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
            // The order matters: each variable is copied on before it is overwritten, and e takes
            // the old d before d becomes c.
            h = g, g = f, f = e, e = d + t1, d = c, c = b, b = a, a = t1 + t2;
        }
        state[0] += a, state[1] += b, state[2] += c, state[3] += d;
        state[4] += e, state[5] += f, state[6] += g, state[7] += h;
    }
}

BlocksFunction AcceleratedBlocks() {
#if defined(__x86_64__) || defined(__i386__)
    // CPUID leaf 7: SHA in EBX bit 29; leaf 1: SSSE3 and SSE4.1 in ECX bits 9 and 19.
    unsigned a = 0, b = 0, c = 0, d = 0;
    // Both leaves must pass, because ShaNiBlocks is compiled for all three extensions and would
    // stop on an illegal instruction without them. The call returns 0 when the processor lacks the
    // leaf.
    if (__get_cpuid_count(7, 0, &a, &b, &c, &d) == 0 || (b & (1u << 29)) == 0) return nullptr;
    if (__get_cpuid(1, &a, &b, &c, &d) == 0 || (c & (1u << 9)) == 0 || (c & (1u << 19)) == 0) return nullptr;
    return ShaNiBlocks;
#endif
    return nullptr;
}

}  // namespace sha256

Sha256::Sha256() : state_(kInitial) {}

// With 60 bytes pending, 100 more are split in three: 4 complete the pending block, 64 are hashed
// straight from data, and 32 wait in pending_.
void Sha256::Update(const std::uint8_t* data, std::size_t size) {
    length_ += size;
    if (pendingSize_ > 0) {
        std::size_t take = std::min(size, pending_.size() - pendingSize_);
        std::copy(data, data + take, pending_.begin() + static_cast<std::ptrdiff_t>(pendingSize_));
        pendingSize_ += take, data += take, size -= take;
        // The input is used up here; going on would reset pendingSize_ to 0 and lose the waiting
        // bytes.
        if (pendingSize_ < pending_.size()) return;
        Blocks()(state_.data(), pending_.data(), 1);
        pendingSize_ = 0;
    }
    Blocks()(state_.data(), data, size / 64);
    data += size / 64 * 64;
    size %= 64;
    std::copy(data, data + size, pending_.begin());
    pendingSize_ = size;
}

std::string Sha256::HexDigest() {
    // Taken before the padding goes through Update, which adds to length_ as well.
    std::uint64_t bits = length_ * 8;
    std::uint8_t padding[72] = {0x80};
    // Pads to 56 bytes modulo 64, leaving 8 for the bit count. With 55 pending, the 0x80 byte
    // alone is enough; with 56 there is no room, so 64 padding bytes run into a second block,
    // which with the count fills all 72.
    std::size_t padSize = (pendingSize_ < 56 ? 56 : 120) - pendingSize_;
    for (int i = 0; i < 8; ++i)
        padding[padSize + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(bits >> (56 - 8 * i));
    Update(padding, padSize + 8);
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (std::uint32_t word : state_)
        for (int shift = 28; shift >= 0; shift -= 4) hex += digits[(word >> shift) & 0xF];
    *this = Sha256();
    return hex;
}

}  // namespace platform
