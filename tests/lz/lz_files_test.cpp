// LZOpenFile/LZCopy/LZClose on real files: mscompress output expands byte for byte.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/lzexpand.h"
#include "tests/lz/mspack_reference.h"
#include "tests/support/temp_directory.h"

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

namespace {
Bytes ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}
// The stream flushes and closes as it goes out of scope, so the bytes are on disk before
// mscompress or LZOpenFile opens the same path.
void WriteAll(const fs::path& p, const Bytes& b) {
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

class LzFiles : public ::testing::Test {
protected:
    // Compresses `name` with Debian's mscompress, which writes `name` + "_".
    fs::path Compress(const std::string& name, const Bytes& content) {
        WriteAll(dir / name, content);
        // The single quotes let the path hold blanks; a name with a quote in it would break the
        // command.
        std::string command =
            std::string(MSCOMPRESS_PROGRAM) + " '" + (dir / name).string() + "' >/dev/null 2>&1";
        // An ASSERT cannot stand in a function that returns a value, so a failed run is only
        // recorded here and the caller goes on with a path that may not exist.
        EXPECT_EQ(std::system(command.c_str()), 0);
        return dir / (name + "_");
    }

    // Both handles are closed before the result goes back, so a caller can read the target file at
    // once.
    LONG Copy(const fs::path& from, const fs::path& to) {
        OFSTRUCT ofIn, ofOut;
        HFILE in = LZOpenFile(from.c_str(), &ofIn, OF_READ);
        HFILE out = LZOpenFile(to.c_str(), &ofOut, OF_CREATE | OF_WRITE);
        LONG result = LZCopy(in, out);
        LZClose(in);
        LZClose(out);
        return result;
    }

    // Members are initialised in declaration order: temp has to stand before dir, which takes its
    // path from it.
    testsupport::TempDirectory temp;
    fs::path dir = temp.path();
};
}  // namespace

TEST_F(LzFiles, MscompressMembersExpandByteForByteAndAgreeWithLibmspack) {
    Bytes text;
    // The 97 different lines take 2318 bytes together, so each repeat lies within reach of a
    // 4096-byte window and the text packs mostly into matches.
    for (int i = 0; text.size() < 150000; ++i) {
        std::string line = "finger " + std::to_string(i % 97) + "@host.example\r\n";
        text.insert(text.end(), line.begin(), line.end());
    }
    Bytes noise(70000);
    std::uint32_t seed = 1;
    // Unsigned arithmetic wraps at 2^32 and the seed is fixed, so each run gets the same bytes;
    // they hold few repeats and exercise literals.
    for (auto& b : noise) b = static_cast<std::uint8_t>((seed = seed * 1664525 + 1013904223) >> 24);
    // Debian's mscompress mangles files shorter than 16 bytes, so the smallest here has 16.
    std::vector<std::pair<std::string, Bytes>> files = {
        {"sixteen.txt", Bytes(text.begin(), text.begin() + 16)},
        {"text.txt", text},
        {"noise.bin", noise},
        {"blanks.txt", Bytes(10000, ' ')},
    };
    for (const auto& [name, content] : files) {
        fs::path packed = Compress(name, content);
        Bytes stream = ReadAll(packed);
        // Fourteen bytes are the SZDD header. The check comes first because the next line steps
        // four bytes into the stream.
        ASSERT_GE(stream.size(), 14u) << name;
        ASSERT_EQ(std::string(stream.begin(), stream.begin() + 4), "SZDD") << name;

        EXPECT_EQ(Copy(packed, dir / (name + ".out")), static_cast<LONG>(content.size())) << name;
        EXPECT_TRUE(ReadAll(dir / (name + ".out")) == content) << name;
        Bytes theirs;
        EXPECT_TRUE(MspackExpand(stream, &theirs)) << name;
        EXPECT_TRUE(theirs == content) << name;
    }
}

TEST_F(LzFiles, TruncatedMemberFailsAndPlainFileIsCopied) {
    Bytes text(5000);
    for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<std::uint8_t>("abcdefgh"[i % 7]);
    Bytes stream = ReadAll(Compress("cut.txt", text));
    // Even at 18 bytes per match, 5000 bytes need about 590 packed ones. Half of that still holds
    // the whole header with its stated length, so the copy starts to expand and then runs out of
    // data.
    WriteAll(dir / "cut.txt_", Bytes(stream.begin(), stream.begin() + static_cast<long>(stream.size() / 2)));
    EXPECT_LT(Copy(dir / "cut.txt_", dir / "cut.out"), 0);

    Bytes plain = {'[', 'S', 'e', 't', 'u', 'p', ']', '\n'};
    WriteAll(dir / "plain.inf", plain);
    EXPECT_EQ(Copy(dir / "plain.inf", dir / "plain.out"), static_cast<LONG>(plain.size()));
    EXPECT_TRUE(ReadAll(dir / "plain.out") == plain);
}

TEST_F(LzFiles, BadHandlesAndMissingFilesGiveTheirCodes) {
    OFSTRUCT of;
    EXPECT_EQ(LZOpenFile((dir / "missing").c_str(), &of, OF_READ), HFILE_ERROR);
    // 2 is the DOS code for a file that was not found.
    EXPECT_EQ(of.nErrCode, 2);

    WriteAll(dir / "a", {'a'});
    HFILE in = LZOpenFile((dir / "a").c_str(), &of, OF_READ);
    ASSERT_GE(in, 0);
    // The same open handle serves first as output and then as input, so the error can come only
    // from the other side.
    EXPECT_EQ(LZCopy(HFILE_ERROR, in), LZERROR_BADINHANDLE);
    EXPECT_EQ(LZCopy(in, HFILE_ERROR), LZERROR_BADOUTHANDLE);
    LZClose(in);
}
