// The package reader on memory buffers, and the packer's output read back through it.
#include "launcher/package_reader.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "launcher/package_file.h"
#include "platform/blake3.h"
#include "platform/files.h"
#include "tests/launcher/package_builder.h"
#include "tests/support/temp_directory.h"

namespace {
// Checks how trailers, record headers, member data and names are read, then runs the packer
// program and reads its output through the same functions. The reader tests take files from
// BuildLauncherFile or a patterned file on disk; the packer tests start the real program through
// the shell. Reading is sequential: a header read leaves the source at the data, and copying that
// data leaves it at the next header. MemoryInput serves buffers, while CountingFile shows which
// way a copy took.
struct OwnedBytes {
    Bytes bytes;
};
// A memory source that owns what it reads.
class MemoryInput : private OwnedBytes, public platform::MemorySource {
public:
    // Bases are initialized in the order they are declared, so `bytes` is filled before
    // MemorySource takes its address. As a plain member it would be constructed too late.
    explicit MemoryInput(Bytes owned)
        : OwnedBytes{std::move(owned)}, platform::MemorySource(bytes.data(), bytes.size()) {}
};
using Collect = platform::MemorySink;
}  // namespace

TEST(PackageReader, TrailerGivesModeOffsetAndSignedCount) {
    TestPackage package;
    package.image = Bytes(0xD470, 0);
    package.modeLetter = 'S';
    package.recordCount = -2;
    Bytes file = BuildLauncherFile(package);
    // The explicit length 8 keeps the NUL after the mode letter, which a plain literal would lose.
    // These are the first 8 of the trailer's 14 bytes.
    EXPECT_EQ(std::string(file.end() - 14, file.end() - 6), std::string("VELDORS\0", 8));
    MemoryInput input(file);
    PackageTrailer trailer;
    ASSERT_TRUE(ReadTrailer(input, &trailer));
    EXPECT_EQ(trailer.modeLetter, 'S');
    EXPECT_EQ(trailer.packageOffset, 0xD470u);
    // Read as unsigned, the same 16 bits would be 65534.
    EXPECT_EQ(trailer.recordCount, -2);

    // Ten bytes are fewer than a trailer takes up, so the reader has to refuse before looking at
    // any field.
    MemoryInput tooShort(Bytes(10, 'V'));
    EXPECT_FALSE(ReadTrailer(tooShort, &trailer));
    package.withTrailer = false;
    // Long enough this time, but the file ends in the image's zeros and not in a trailer.
    MemoryInput none(BuildLauncherFile(package));
    EXPECT_FALSE(ReadTrailer(none, &trailer));
}

TEST(PackageReader, RecordsAreReadInSequenceAndAShortOneCountsWhatWasThere) {
    TestPackage package;
    package.image = {};
    package.records = {{"_VELDOR.EXE", Bytes(2500, 7), 0x30FA2CA8}, {"LAST.TXT", TextBytes("abc"), 0, 40}};
    package.withTrailer = false;
    // With an empty image the first record starts at byte 0, so no seek is needed.
    MemoryInput input(BuildLauncherFile(package));
    RecordHeader header;
    Collect first;
    ASSERT_TRUE(ReadRecordHeader(input, &header));
    EXPECT_STREQ(header.name, "_VELDOR.EXE");
    EXPECT_EQ(header.timeStamp, 0x30FA2CA8);
    // Copying exactly the stored size leaves the input at the second header.
    EXPECT_EQ(CopyBytes(input, header.storedSize, first), 2500);
    EXPECT_EQ(first.bytes, Bytes(2500, 7));

    Collect second;
    ASSERT_TRUE(ReadRecordHeader(input, &header));
    EXPECT_EQ(header.storedSize, 40);
    // The header claims 40 bytes but only "abc" follows, so the result is the 3 bytes that were
    // there.
    EXPECT_EQ(CopyBytes(input, header.storedSize, second), 3);
    EXPECT_FALSE(ReadRecordHeader(input, &header));  // the end leaves zeros
}

// The launcher's file, as a source that counts the bytes it hands out and can be told to end
// after its end was asked a number of times (as a termination signal ends a copy).
class CountingFile final : public platform::ByteSource {
public:
    CountingFile(HFILE file, int endAfterAsks) : file_(file), asksLeft_(endAfterAsks) {}
    // Counts only bytes that pass through the program; a copy made by the kernel from Handle()
    // never calls this.
    long Read(std::uint8_t* buffer, std::size_t capacity) override {
        long n = file_.Read(buffer, capacity);
        if (n > 0) bytesRead += n;
        return n;
    }
    bool SeekTo(LONG offset, int origin) override { return file_.SeekTo(offset, origin); }
    // The counter drops on each ask. Starting at 2, the first two asks go to the file and the
    // third reports the end; starting at -1 it moves away from 0, so only the file decides.
    bool AtEnd() override { return asksLeft_-- == 0 || file_.AtEnd(); }
    HFILE Handle() const override { return file_.Handle(); }
    long bytesRead = 0;

private:
    platform::FileSource file_;
    int asksLeft_;
};

TEST(PackageReader, AMemberMovesInTheKernelOrHashedThroughTheProgramFromThePositionAndStopsBetweenChunks) {
    testsupport::TempDirectory dir;
    // Three chunks of 1 MiB and a bit: read from offset 7, that leaves 3145726 bytes, so the last
    // chunk is a partial one.
    std::string bytes(3 * 1024 * 1024 + 5, '\0');
    // The pattern repeats every 251 bytes, which does not divide 1 MiB, so a chunk that is
    // repeated, skipped or swapped shows up in the comparison.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 % 251);
    testsupport::WriteFileBytes(dir.File("package"), bytes);
    PackageFile package(_lopen(dir.File("package").c_str(), OF_READ));
    ASSERT_NE(package.Handle(), HFILE_ERROR);  // what lets the launcher's copies go in the kernel

    struct Case {
        int endAfterAsks;
        long expectedMoved;
        bool hashed;  // through the program, hashed on a helper thread while the next chunk moves
    } cases[] = {
        {-1, static_cast<long>(bytes.size()) - 7, false},
        {2, 2 * 1024 * 1024, false},  // chunks of 1 MiB
        {-1, static_cast<long>(bytes.size()) - 7, true},
        {2, 2 * 1024 * 1024, true},
    };
    for (const Case& c : cases) {
        // The cases share one open file, whose position the previous case has moved; the seek
        // below puts it back.
        CountingFile input(package.Handle(), c.endAfterAsks);
        // Starting at 7 shows that a copy begins at the current position and not at the start of
        // the file.
        ASSERT_TRUE(input.SeekTo(7, SEEK_FROM_START));
        // _lcreat empties an existing file; without that, the 2 MiB case would keep the tail of
        // the longer one before it.
        HFILE out = _lcreat(dir.File("member").c_str(), FA_NORMAL);
        platform::FileSink member(out);
        platform::Blake3 digest;
        // Asks for 7 bytes more than are left, so the uncut cases end at the end of the file and
        // not at the requested size.
        long moved = CopyBytes(input, static_cast<LONG>(bytes.size()), member, c.hashed ? &digest : nullptr);
        // Closed before the file is read back and compared.
        _lclose(out);
        EXPECT_EQ(moved, c.expectedMoved) << c.endAfterAsks;
        std::string expected = bytes.substr(7, static_cast<std::size_t>(c.expectedMoved));
        EXPECT_EQ(testsupport::ReadFileBytes(dir.File("member")), expected);
        if (c.hashed) {
            EXPECT_EQ(input.bytesRead, c.expectedMoved) << "each byte is read once";
            platform::Blake3 whole;
            // The digest has to cover just the bytes that were moved, also when the copy was cut
            // short after two chunks.
            whole.Update(reinterpret_cast<const std::uint8_t*>(expected.data()), expected.size());
            EXPECT_EQ(digest.HexDigest(), whole.HexDigest()) << c.endAfterAsks;
        } else {
            EXPECT_EQ(input.bytesRead, 0) << "the bytes went through the program";
        }
    }
    _lclose(package.Handle());
}

// The part before the extension must match as a whole: "_VELDORX.EXE" is plain because of one
// extra letter, while "_VELDOR" matches with no extension at all.
TEST(PackageReader, NameClassesMatchTheWholeBaseNameInAnyCase) {
    struct Case {
        const char* name;
        NameClass expected;
    } cases[] = {
        {"_VELDOR.EXE", NameClass::Expanded}, {"_veldor.inf", NameClass::Expanded},
        {"_VELDOR", NameClass::Expanded},     {"~Veldor.BMP", NameClass::ExpandedKept},
        {"_VELDORX.EXE", NameClass::Plain},   {"VELDOR.EXE", NameClass::Plain},
        {"Setup.bin", NameClass::Plain},
    };
    for (const Case& c : cases) EXPECT_EQ(ClassifyRecordName(c.name), c.expected) << c.name;
    // Both kinds of slash are refused, so a name can't lead out of the directory it is joined to.
    for (const char* bad : {"", ".", "..", "a/b", "a\\b", "/x"}) EXPECT_FALSE(IsPlainFileName(bad)) << bad;
    // Only the exact names "." and ".." are special; a longer name that starts with dots is a file
    // like any other.
    EXPECT_TRUE(IsPlainFileName("..hidden"));
}

TEST(PackagePacker, AppendsRecordsAndTrailerToTheLauncherWithMembersCompressedUnlessMscompressMangles) {
    testsupport::TempDirectory dir;
    std::string launcher(5000, 'L');
    // The long run of one character compresses well, and the whole is well over 16 bytes.
    std::string engine = "#!/bin/sh\n" + std::string(300, '#') + "\nexit 0\n";
    testsupport::WriteFileBytes(dir.File("briska"), launcher);
    testsupport::WriteFileBytes(dir.File("engine"), engine);
    testsupport::WriteFileBytes(dir.File("script"), "[Setup]\n");  // under 16 bytes
    testsupport::WriteFileBytes(dir.File("other"), std::string(100, 'o'));
    // Arguments in order: launcher, output file, mode letter, compressor, then the members as
    // NAME=path. The records are expected in the order of the members.
    std::string command = std::string(PACK_PACKAGE_PROGRAM) + " " + dir.File("briska") + " " +
                          dir.File("setup") + " S " MSCOMPRESS_PROGRAM " _VELDOR.EXE=" + dir.File("engine") +
                          " _veldor.inf=" + dir.File("script") + " PLAIN.DAT=" + dir.File("other") +
                          " _VELDOR.DAT.TXT=" + dir.File("other");
    ASSERT_EQ(std::system(command.c_str()), 0);

    std::string packed = testsupport::ReadFileBytes(dir.File("setup"));
    MemoryInput input(Bytes(packed.begin(), packed.end()));
    PackageTrailer trailer;
    ASSERT_TRUE(ReadTrailer(input, &trailer));
    EXPECT_EQ(trailer.modeLetter, 'S');
    EXPECT_EQ(trailer.packageOffset, launcher.size());
    // Four members and the manifest in front of them.
    EXPECT_EQ(trailer.recordCount, 5);
    // The launcher's own bytes must come through unchanged.
    EXPECT_EQ(packed.substr(0, launcher.size()), launcher);
    ASSERT_TRUE(input.SeekTo(static_cast<LONG>(trailer.packageOffset), SEEK_FROM_START));
    auto text = [](const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); };
    // What each record should hold as stored. The engine is compared with the same compressor's
    // output. "_veldor.inf" has a name that is expanded, but at 8 bytes it is too short to
    // compress and stays as it was.
    struct Expected {
        const char* name;
        std::string data;
    } records[] = {{"_VELDOR.EXE", text(Mscompressed(TextBytes(engine)))},
                   {"_veldor.inf", "[Setup]\n"},
                   {"PLAIN.DAT", std::string(100, 'o')},
                   {"_VELDOR.DAT.TXT", std::string(100, 'o')}};  // base name "_VELDOR.DAT": an ordinary file
    auto digest = [](const std::string& bytes) {
        platform::Blake3 hash;
        hash.Update(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        return hash.HexDigest();
    };
    // First the manifest: the digests of the image and of every record as stored.
    std::string manifest = digest(launcher) + "  Setup.bin\n";
    // One line for each record: digest, two spaces, name. The digests are of the stored bytes, so
    // the engine's is that of its compressed form.
    for (const Expected& r : records) manifest += digest(r.data) + "  " + r.name + "\n";
    RecordHeader first;
    Collect manifestData;
    ASSERT_TRUE(ReadRecordHeader(input, &first));
    EXPECT_STREQ(first.name, "MANIFEST.B3");
    EXPECT_EQ(CopyBytes(input, first.storedSize, manifestData), first.storedSize);
    EXPECT_EQ(text(manifestData.bytes), manifest);
    // Adds up where each record should end, beginning with the manifest; the sum is compared with
    // the trailer's position at the end.
    std::size_t end = trailer.packageOffset + RECORD_HEADER_SIZE + static_cast<std::size_t>(first.storedSize);
    for (const Expected& r : records) {
        RecordHeader header;
        Collect data;
        ASSERT_TRUE(ReadRecordHeader(input, &header)) << r.name;
        EXPECT_STREQ(header.name, r.name);
        // Zero is what a TestRecord has by default; the packer is expected to store a real time.
        EXPECT_NE(header.timeStamp, 0) << r.name;
        EXPECT_EQ(CopyBytes(input, header.storedSize, data), header.storedSize) << r.name;
        EXPECT_EQ(text(data.bytes), r.data) << r.name;
        end += RECORD_HEADER_SIZE + static_cast<std::size_t>(header.storedSize);
    }
    EXPECT_EQ(end, packed.size() - PACKAGE_TRAILER_SIZE);  // the last record ends where the trailer begins
}

TEST(PackagePacker, RefusesAMemberOfTwoGibibytesOrMoreAndWritesNothing) {
    testsupport::TempDirectory dir;
    testsupport::WriteFileBytes(dir.File("briska"), std::string(5000, 'L'));
    // Sparse files: no disk is used, and nothing is read, for the packer asks the size first.
    for (long long size : {0x80000000LL, 0x100000001LL}) {
        // 0x80000000 is one more than the largest signed 32-bit number. 0x100000001 has 1 in its
        // low 32 bits, so a size cut to 32 bits would pass for a single byte.
        testsupport::WriteFileBytes(dir.File("huge"), "");
        ASSERT_EQ(truncate(dir.File("huge").c_str(), static_cast<off_t>(size)), 0);
        std::string command = std::string(PACK_PACKAGE_PROGRAM) + " " + dir.File("briska") + " " +
                              dir.File("setup") + " S " MSCOMPRESS_PROGRAM " HUGE.DAT=" + dir.File("huge") +
                              " 2>" + dir.File("errors");
        // system() returns a wait status, not the exit code, so it is taken apart below.
        int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << size;
        EXPECT_EQ(testsupport::ReadFileBytes(dir.File("errors")),
                  "pack_package: \"" + dir.File("huge") + "\" is " + std::to_string(size) +
                      " bytes; a member holds at most 2147483647\n");
        // The directory is new and the name "setup" is not used before, so a file there could only
        // come from the packer.
        EXPECT_FALSE(std::filesystem::exists(dir.File("setup"))) << size;
    }
}
