// BLAKE3 against b3sum over lengths around the block, chunk and subtree edges, fed whole and in
// uneven pieces; each SIMD path against the portable code, also with chunk counters past 32 bits.
#include "platform/blake3.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/internal/blake3_kernels.h"
#include "tests/support/temp_directory.h"

namespace {
// The generator's sequence is fixed by the standard for a given seed, so a failing length or cut
// can be run again with the same bytes. Each byte is the low eight bits of one draw.
std::vector<std::uint8_t> RandomBytes(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<std::uint8_t> bytes(size);
    for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(random());
    return bytes;
}

// The digest of `bytes` fed in pieces that `next` sizes (0: the rest at once).
template <typename Next>
std::string DigestInPieces(const std::vector<std::uint8_t>& bytes, Next next, int lanes = 16) {
    platform::Blake3 hash(lanes);
    for (std::size_t at = 0; at < bytes.size();) {
        std::size_t piece = next(at);
        // A zero, or a size that runs past the end, becomes what is left. With 1025 bytes and a
        // first piece of 1024, the next answer of 0 turns into 1 and the loop ends. Empty input
        // makes no Update call at all.
        piece = piece == 0 ? bytes.size() - at : std::min(piece, bytes.size() - at);
        hash.Update(bytes.data() + at, piece);
        at += piece;
    }
    return hash.HexDigest();
}

std::string Digest(const std::vector<std::uint8_t>& bytes, int lanes = 16) {
    return DigestInPieces(
        bytes, [](std::size_t) { return std::size_t{0}; }, lanes);
}
}  // namespace

TEST(Blake3, KnownDigestsAndTheObjectStartsAfreshAfterEach) {
    platform::Blake3 hash;
    EXPECT_EQ(hash.HexDigest(), "af1349b9f5f9a1a6a0404dea36dcc9499bcb25c9adc112b7cc9a93cae41f3262");
    hash.Update(reinterpret_cast<const std::uint8_t*>("abc"), 3);
    EXPECT_EQ(hash.HexDigest(), "6437b3ac38465133ffb63b75273a8db548c558465d79db03fd359c6cd5bd9d85");
    // HexDigest has dropped "abc" along with its answer: the digest of no input comes back instead
    // of the one just given.
    EXPECT_EQ(hash.HexDigest(), "af1349b9f5f9a1a6a0404dea36dcc9499bcb25c9adc112b7cc9a93cae41f3262");
}

TEST(Blake3, AgreesWithB3sumAtEveryEdgeWhateverThePiecesTheBytesComeIn) {
    // The shell answers nonzero when it can't find the program, so a machine without it skips the
    // test instead of failing it.
    if (std::system("b3sum --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "b3sum is not installed";
    const std::vector<std::size_t> sizes = {0,
                                            1,
                                            63,
                                            64,
                                            65,
                                            1023,
                                            1024,
                                            1025,
                                            2047,
                                            2048,
                                            2049,
                                            3 * 1024 + 1,
                                            8 * 1024,
                                            8 * 1024 + 1,
                                            16 * 1024,
                                            16 * 1024 + 1,
                                            31 * 1024 + 7,
                                            256 * 1024,
                                            256 * 1024 + 1,
                                            (1u << 20) + 513,
                                            (4u << 20) + 1};
    // Each case is a prefix of this one buffer, so the largest size must stay last in the list. A
    // larger one placed earlier would read past the end.
    const std::vector<std::uint8_t> all = RandomBytes(sizes.back(), 3);
    testsupport::TempDirectory dir;
    // Changing into the directory first makes b3sum print the bare sizes as names, which the loop
    // below compares. One process hashes the whole list, in the order of its arguments.
    std::string command = "cd '" + dir.path() + "' && b3sum";
    for (std::size_t size : sizes) {
        testsupport::WriteFileBytes(
            dir.File(std::to_string(size)),
            std::string(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(size)));
        command += " " + std::to_string(size);
    }
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string listing;
    char line[256];
    while (std::fgets(line, sizeof line, pipe)) listing += line;
    // The status is that of the whole command, so a failed cd or an unreadable file stops the test
    // here, before its listing is taken for expected values.
    ASSERT_EQ(pclose(pipe), 0);
    std::istringstream lines(listing);

    for (std::size_t size : sizes) {
        std::string expected, name;
        lines >> expected >> name;
        // Digest and name are read in step with the sizes. A line missing from the listing would
        // otherwise shift each later digest onto the wrong length.
        ASSERT_EQ(name, std::to_string(size));
        std::vector<std::uint8_t> bytes(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_EQ(Digest(bytes), expected) << size;
        // Pieces run from 1 to 1031 bytes, depending on the position: 1 byte at 0, 8 at 1, 64 at
        // 9, 512 at 73. They drift across block and chunk edges without lining up with them.
        EXPECT_EQ(DigestInPieces(bytes, [](std::size_t at) { return at * 7 % 1031 + 1; }), expected) << size;
        // Cut once at each edge, so that the whole-chunk path starts at a chunk that is not the first
        // and subtrees begin at every alignment.
        for (std::size_t cut : {std::size_t{1}, std::size_t{64}, std::size_t{1023}, std::size_t{1024},
                                std::size_t{1025}, std::size_t{9 * 1024}, size - 1}) {
            // For size 0 the last cut, size - 1, wraps to the largest value and is dropped by the
            // second test; for size 1 it is 0 and is dropped by the first.
            if (cut == 0 || cut >= size) continue;
            // The first piece is the cut and the 0 after it asks for the rest: 2049 bytes cut at
            // 1024 arrive as 1024 and 1025.
            auto once = [cut](std::size_t at) { return at == 0 ? cut : std::size_t{0}; };
            EXPECT_EQ(DigestInPieces(bytes, once), expected) << size << " cut at " << cut;
        }
    }
}

TEST(Blake3, EverySimdPathAgreesWithThePortableCode) {
    // Whole digests: random lengths, cut in random places.
    std::mt19937 random(29);
    for (int round = 0; round < 40; ++round) {
        std::vector<std::uint8_t> bytes = RandomBytes(random() % (300 * 1024), static_cast<unsigned>(round));
        std::size_t unit = 1 + random() % 40000;
        // With a unit of 1000 the first piece has 1000 bytes and the second 1000 + 1000 % 977 =
        // 1023. The same function cuts the bytes for all three lane counts, so a difference can
        // come only from the lanes.
        auto pieces = [unit](std::size_t at) { return unit + at % 977; };
        std::string portable = DigestInPieces(bytes, pieces, 1);
        EXPECT_EQ(DigestInPieces(bytes, pieces, 8), portable) << bytes.size();
        EXPECT_EQ(DigestInPieces(bytes, pieces, 16), portable) << bytes.size();
    }
    // The kernels alone, chunks and parents, with counters that carry into the high word.
    using namespace platform::blake3;
    const std::vector<std::uint8_t> input = RandomBytes(16 * kChunkSize, 31);
    for (auto [many, lanes] : {std::pair{Avx2Many8(), 8}, std::pair{Avx512Many16(), 16}}) {
        // A null kernel is passed over; where both are null, the comparison of kernels checks
        // nothing.
        if (!many) continue;
        // Counting up from 0xFFFFFFFB, the sixth chunk is the first to need the high word
        // (0xFFFFFFFB + 5 = 0x100000000), so the carry falls inside a group of 8 as well as of 16.
        // The last value has a high word from the first lane on.
        for (std::uint64_t counter : {std::uint64_t{0}, std::uint64_t{0xFFFFFFFB}, std::uint64_t{1} << 40}) {
            for (ManyInputs job :
                 {ManyInputs{input.data(), kChunkSize, 16, counter, true, 0, kChunkStart, kChunkEnd},
                  ManyInputs{input.data(), 64, 1, 0, false, kParent, 0, 0}}) {
                // Both buffers hold 16 digests of 32 bytes even for 8 lanes. The unused half stays
                // zero in the expected one, so a kernel that writes beyond its lanes shows up in
                // the comparison.
                std::vector<std::uint8_t> expected(32 * 16), got(32 * 16);
                PortableMany(job, static_cast<std::size_t>(lanes), expected.data());
                many(job, got.data());
                EXPECT_EQ(got, expected)
                    << lanes << " lanes, counter " << counter << ", stride " << job.stride;
            }
        }
    }
}
