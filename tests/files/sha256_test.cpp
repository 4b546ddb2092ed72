// SHA-256 against the standard's examples and against coreutils' sha256sum, fed in uneven pieces;
// the processor's SHA instructions against the portable code.
#include "platform/sha256.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "platform/internal/sha256_blocks.h"
#include "tests/support/temp_directory.h"

namespace {
std::string Digest(const std::string& text) {
    platform::Sha256 hash;
    hash.Update(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    return hash.HexDigest();
}
}  // namespace

TEST(Sha256, StandardExamplesAndLengthsAroundTheBlockEnd) {
    EXPECT_EQ(Digest(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Digest("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // These 56 bytes still fit one block, but the padding byte and the 8-byte length don't (56 + 9
    // = 65), so a second block is needed.
    EXPECT_EQ(Digest("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    // A million bytes are exactly 15625 blocks of 64, so the padding has a block of its own.
    EXPECT_EQ(Digest(std::string(1000000, 'a')),
              "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

TEST(Sha256, AgreesWithSha256sumWhateverThePiecesTheBytesComeIn) {
    testsupport::TempDirectory dir;
    std::mt19937 random(13);
    // With 9 bytes of padding and length, 55 just fills one block and 119 two, while 56 and 120
    // each need one more. 63 to 65 surround the edge of the data block itself.
    for (std::size_t size : {55u, 56u, 63u, 64u, 65u, 119u, 120u, 1u << 20}) {
        std::vector<std::uint8_t> bytes(size);
        for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(random());
        testsupport::WriteFileBytes(dir.File("data"), std::string(bytes.begin(), bytes.end()));
        std::string command = "sha256sum '" + dir.File("data") + "'";
        FILE* pipe = popen(command.c_str(), "r");
        // The digest comes first in the output, so 64 characters are enough; the zero left in the
        // last place terminates them.
        char expected[65] = {};
        ASSERT_EQ(std::fread(expected, 1, 64, pipe), 64u);
        pclose(pipe);

        platform::Sha256 hash;
        // Pieces of 1, 4, 13, 40, 24, 73 and so on. The position must advance by the old piece
        // before the next one is worked out, and the last is trimmed to what is left.
        for (std::size_t at = 0, piece = 1; at < size; at += piece, piece = piece * 3 % 97 + 1)
            hash.Update(bytes.data() + at, std::min(piece, size - at));
        EXPECT_EQ(hash.HexDigest(), expected) << size;
    }
}

TEST(Sha256, TheProcessorsInstructionsAgreeWithThePortableCode) {
    platform::sha256::BlocksFunction accelerated = platform::sha256::AcceleratedBlocks();
    // A null function means there is nothing to compare with the portable code.
    if (!accelerated) GTEST_SKIP() << "no SHA instructions on this processor";
    std::mt19937 random(17);
    std::vector<std::uint8_t> bytes(64 * 37);
    for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(random());
    for (std::size_t blocks : {1u, 2u, 37u}) {
        std::uint32_t portable[8], fast[8];
        // Both start from the same random state instead of the standard's initial one, so words
        // loaded or stored in the wrong order show up as a difference. Several blocks also test
        // the state carried from one to the next.
        for (int i = 0; i < 8; ++i) portable[i] = fast[i] = static_cast<std::uint32_t>(random());
        platform::sha256::PortableBlocks(portable, bytes.data(), blocks);
        accelerated(fast, bytes.data(), blocks);
        EXPECT_TRUE(std::equal(portable, portable + 8, fast)) << blocks;
    }
}
