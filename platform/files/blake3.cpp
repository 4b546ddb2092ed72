#include "platform/blake3.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/internal/blake3_kernels.h"

namespace platform {

namespace blake3 {

const std::uint32_t kIv[8] = {0x6A09E667, 0xBB67AE85, 0x3C6EF372, 0xA54FF53A,
                              0x510E527F, 0x9B05688C, 0x1F83D9AB, 0x5BE0CD19};

namespace {
std::uint32_t LoadLe32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void StoreLe32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

void StoreCv(std::uint8_t* out, const std::uint32_t* cv) {
    for (int i = 0; i < 8; ++i) StoreLe32(out + 4 * i, cv[i]);
}

std::uint32_t Rotate(std::uint32_t x, int n) {
    return (x >> n) | (x << (32 - n));
}

[[gnu::always_inline]] inline void G(std::uint32_t& a, std::uint32_t& b, std::uint32_t& c, std::uint32_t& d,
                                     std::uint32_t x, std::uint32_t y) {
    a += b + x;
    d = Rotate(d ^ a, 16);
    c += d;
    b = Rotate(b ^ c, 12);
    a += b + y;
    d = Rotate(d ^ a, 8);
    c += d;
    b = Rotate(b ^ c, 7);
}
}  // namespace

void Compress(const std::uint32_t cv[8], const std::uint8_t block[64], std::uint64_t counter,
              std::uint32_t blockSize, std::uint32_t flags, std::uint32_t* out, bool wide) {
    std::uint32_t m[16];
    for (int i = 0; i < 16; ++i) m[i] = LoadLe32(block + 4 * i);
    std::uint32_t v[16] = {cv[0],
                           cv[1],
                           cv[2],
                           cv[3],
                           cv[4],
                           cv[5],
                           cv[6],
                           cv[7],
                           kIv[0],
                           kIv[1],
                           kIv[2],
                           kIv[3],
                           static_cast<std::uint32_t>(counter),
                           static_cast<std::uint32_t>(counter >> 32),
                           blockSize,
                           flags};
    BLAKE3_ROUNDS(G, v, m);
    // `out` may be `cv` itself: the second half reads the input before the first half is stored.
    if (wide)
        for (int i = 0; i < 8; ++i) out[i + 8] = v[i + 8] ^ cv[i];
    for (int i = 0; i < 8; ++i) out[i] = v[i] ^ v[i + 8];
}

void PortableMany(const ManyInputs& job, std::size_t count, std::uint8_t* out) {
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t cv[8];
        std::copy(kIv, kIv + 8, cv);
        const std::uint8_t* input = job.input + i * job.stride;
        std::uint64_t counter = job.counter + (job.countUp ? i : 0);
        for (std::size_t b = 0; b < job.blocks; ++b) {
            std::uint32_t flags =
                job.flags | (b == 0 ? job.firstFlags : 0) | (b + 1 == job.blocks ? job.lastFlags : 0);
            Compress(cv, input + b * kBlockSize, counter, kBlockSize, flags, cv);
        }
        StoreCv(out + 32 * i, cv);
    }
}

}  // namespace blake3

namespace {
using namespace blake3;

// The most chunks hashed as one subtree: large enough that the few parents each subtree leaves to
// the portable code cost little.
constexpr std::size_t kMostChunks = 256;

// The widest paths the processor and `widest` allow, then the portable code for what is left.
void HashMany(int widest, ManyInputs job, std::size_t count, std::uint8_t* out) {
    static const ManyFunction sixteen = Avx512Many16();
    static const ManyFunction eight = Avx2Many8();
    auto take = [&](ManyFunction many, std::size_t lanes) {
        for (; count >= lanes; count -= lanes, out += 32 * lanes) {
            many(job, out);
            job.input += lanes * job.stride;
            if (job.countUp) job.counter += lanes;
        }
    };
    if (widest >= 16 && sixteen) take(sixteen, 16);
    if (widest >= 8 && eight) take(eight, 8);
    PortableMany(job, count, out);
}

// The chaining value of a subtree of `chunks` whole chunks (a power of two), the first one
// numbered `counter`: all its chunks side by side, then each level of parents side by side.
void HashSubtree(int widest, const std::uint8_t* data, std::size_t chunks, std::uint64_t counter,
                 std::uint8_t* cv) {
    alignas(64) std::uint8_t levels[2][kMostChunks * 32];
    HashMany(widest, {data, kChunkSize, kChunkSize / kBlockSize, counter, true, 0, kChunkStart, kChunkEnd},
             chunks, levels[0]);
    int at = 0;
    for (; chunks > 1; chunks /= 2, at ^= 1)
        HashMany(widest, {levels[at], 64, 1, 0, false, kParent, 0, 0}, chunks / 2, levels[at ^ 1]);
    std::memcpy(cv, levels[at], 32);
}
}  // namespace

Blake3::Blake3(int widestLanes) : widestLanes_(widestLanes) {
    Reset();
}

void Blake3::Reset() {
    std::copy(kIv, kIv + 8, chunkCv_.begin());
    blockSize_ = 0;
    blocksDone_ = 0;
    chunks_ = 0;
    stackSize_ = 0;
}

// Merges the subtrees left of chunk `chunks` into as many as that count has bits set. Done only
// once more input has come, so that no merge is taken for the root.
void Blake3::MergeStack(std::uint64_t chunks) {
    auto keep = static_cast<std::size_t>(std::popcount(chunks));
    while (stackSize_ > keep) {
        std::uint8_t block[64];
        std::memcpy(block, stack_[stackSize_ - 2].data(), 32);
        std::memcpy(block + 32, stack_[stackSize_ - 1].data(), 32);
        std::uint32_t parent[8];
        Compress(kIv, block, 0, kBlockSize, kParent, parent);
        --stackSize_;
        StoreCv(stack_[stackSize_ - 1].data(), parent);
    }
}

void Blake3::PushChainingValue(const std::uint8_t* cv, std::uint64_t chunksBefore) {
    MergeStack(chunksBefore);
    std::memcpy(stack_[stackSize_++].data(), cv, 32);
}

void Blake3::ChunkUpdate(const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        if (blockSize_ == kBlockSize) {
            Compress(chunkCv_.data(), block_.data(), chunks_, kBlockSize, blocksDone_ == 0 ? kChunkStart : 0,
                     chunkCv_.data());
            ++blocksDone_;
            blockSize_ = 0;
        }
        std::size_t take = std::min(kBlockSize - blockSize_, size);
        std::memcpy(block_.data() + blockSize_, data, take);
        blockSize_ += take, data += take, size -= take;
    }
}

void Blake3::Update(const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        std::size_t chunkSize = blocksDone_ * kBlockSize + blockSize_;
        if (chunkSize == kChunkSize) {
            // More input follows: the full chunk is neither the root nor open to more.
            std::uint32_t cv[8];
            Compress(chunkCv_.data(), block_.data(), chunks_, kBlockSize, kChunkEnd, cv);
            std::uint8_t bytes[32];
            StoreCv(bytes, cv);
            PushChainingValue(bytes, chunks_);
            ++chunks_;
            std::copy(kIv, kIv + 8, chunkCv_.begin());
            blockSize_ = blocksDone_ = 0;
            chunkSize = 0;
        }
        if (chunkSize == 0 && size > kChunkSize) {
            // Whole chunks straight from the input, as the largest subtree that starts here and
            // leaves at least a byte for the last chunk.
            std::uint64_t chunks =
                std::bit_floor(std::min<std::uint64_t>((size - 1) / kChunkSize, kMostChunks));
            if (chunks_ != 0) chunks = std::min(chunks, chunks_ & (~chunks_ + 1));
            std::uint8_t cv[32];
            HashSubtree(widestLanes_, data, static_cast<std::size_t>(chunks), chunks_, cv);
            PushChainingValue(cv, chunks_);
            chunks_ += chunks;
            data += chunks * kChunkSize;
            size -= static_cast<std::size_t>(chunks * kChunkSize);
            continue;
        }
        std::size_t take = std::min(kChunkSize - chunkSize, size);
        ChunkUpdate(data, take);
        data += take, size -= take;
    }
}

std::string Blake3::HexDigest() {
    // The current chunk's output, then each subtree to its left as a parent, the last the root.
    MergeStack(chunks_);
    std::uint32_t cv[8];
    std::copy(chunkCv_.begin(), chunkCv_.end(), cv);
    std::uint8_t block[64] = {};
    std::memcpy(block, block_.data(), blockSize_);
    std::uint64_t counter = chunks_;
    auto size = static_cast<std::uint32_t>(blockSize_);
    std::uint32_t flags = kChunkEnd | (blocksDone_ == 0 ? kChunkStart : 0);
    for (std::size_t i = stackSize_; i-- > 0;) {
        std::uint32_t child[8];
        Compress(cv, block, counter, size, flags, child);
        std::memcpy(block, stack_[i].data(), 32);
        StoreCv(block + 32, child);
        std::copy(kIv, kIv + 8, cv);
        counter = 0, size = kBlockSize, flags = kParent;
    }
    std::uint32_t root[8];
    Compress(cv, block, counter, size, flags | kRoot, root);
    std::uint8_t bytes[32];
    StoreCv(bytes, root);
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (std::uint8_t b : bytes) hex += {digits[b >> 4], digits[b & 0xF]};
    Reset();
    return hex;
}

}  // namespace platform
