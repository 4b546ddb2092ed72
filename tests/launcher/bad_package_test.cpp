// Packages that lie about their layout or their contents, and a temporary directory that cannot
// be written: each ends in the failure exit with nothing left behind and nothing written elsewhere.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <thread>

#include "tests/launcher/launcher_run.h"

namespace fs = std::filesystem;

namespace {

const char* const kInitFailed = "Error: Setup could not initialize its setup files.\n";

// Overwrites four bytes in place, lowest first: 0x7FFF becomes FF 7F 00 00. The caller sees to it
// that at + 4 lies within the vector.
void PutLe32(Bytes& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

// A launcher file given byte for byte: the builder copies the image and adds nothing.
TestPackage RawFile(Bytes bytes) {
    TestPackage carrier;
    carrier.image = std::move(bytes);
    // The bytes given already end in a trailer of their own; a second one would hide the damage
    // under test.
    carrier.withTrailer = false;
    return carrier;
}

// Each test runs a package that must fail and compares the directory tree before and after, so a
// file left anywhere under root shows up as a difference.
class BadPackage : public ::testing::Test, public LauncherFixture {
protected:
    // The working engine of these packages. When it runs it leaves `args` in the snapshot
    // directory, which is how the tests tell whether it was started.
    TestRecord Engine() const { return {"_VELDOR.EXE", SnapshotEngine(), 0x30FA2CA8}; }

    void ExpectFailureExitLeavingNothing(const TestPackage& package, const std::string& what,
                                         const std::string& errors = kInitFailed) {
        // Taken right before the run, so what earlier runs of the same test left under root does
        // not count.
        std::set<std::string> before = Tree(root);
        LaunchResult result = RunFlow(package);
        EXPECT_EQ(result.exitCode, 1) << what;
        EXPECT_EQ(result.errors, errors) << what;
        // The directory need not exist after the run; if it does, it must be empty.
        if (fs::is_directory(tempDir)) {
            EXPECT_TRUE(Listing(tempDir).empty()) << what;
        }
        EXPECT_EQ(Tree(root), before) << what;
    }
};

TEST_F(BadPackage, LayoutsThatPointAnywhereButAtRecordsTakeTheFailureExit) {
    TestPackage good;
    good.records = {Engine(), {"VELDOR.TXT", TextBytes("readme"), 0}};
    Bytes file = BuildLauncherFile(good);
    // A launcher file ends in a 14-byte trailer: an 8-byte mark, the 4-byte package offset and the
    // 2-byte record count. The offset therefore begins 6 bytes before the end.
    const std::size_t offsetAt = file.size() - 6;

    Bytes pastTheEnd = file;
    PutLe32(pastTheEnd, offsetAt, static_cast<std::uint32_t>(file.size() + 4096));
    Bytes farPastTheEnd = file;
    // Read as a signed 32-bit number this is -16, so a check against the file size alone would let
    // it pass if the value were signed.
    PutLe32(farPastTheEnd, offsetAt, 0xFFFFFFF0u);
    Bytes insideTheTrailer = file;
    // 10 bytes before the end is 4 bytes into the trailer, where no record can begin.
    PutLe32(insideTheTrailer, offsetAt, static_cast<std::uint32_t>(file.size() - 10));

    TestPackage noRecords;
    Bytes zeroRecords = BuildLauncherFile(noRecords);
    // Room for 32767 record headers of 44 bytes, 1441748 bytes in all, so the count agrees with
    // the space and only the content of the records is wrong.
    Bytes zeros(32767 * 44, 0);
    // Put between the image and the trailer, where the records belong.
    zeroRecords.insert(zeroRecords.begin() + static_cast<std::ptrdiff_t>(noRecords.image.size()),
                       zeros.begin(), zeros.end());
    zeroRecords[zeroRecords.size() - 2] = 0xFF;  // recordCount 32,767
    zeroRecords[zeroRecords.size() - 1] = 0x7F;

    // A stored size of 2 GiB or more reads as negative: the format holds no such member.
    TestPackage huge;
    huge.records = {Engine(), {"HUGE.DAT", TextBytes("the first bytes of a huge member"), 0}};
    // The lowest 32-bit value has the bit pattern 0x80000000, which is 2 GiB when read without a
    // sign. The data itself stays a few bytes long.
    huge.records[1].storedSize = std::numeric_limits<std::int32_t>::min();
    Bytes pastTwoGiB = BuildLauncherFile(huge);
    huge.records[1].storedSize = -1;  // 4 GiB - 1
    Bytes nearFourGiB = BuildLauncherFile(huge);

    struct Case {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"a member of 2 GiB", pastTwoGiB},
        {"a member of 4 GiB - 1", nearFourGiB},
        {"packageOffset past the end of the file", pastTheEnd},
        {"packageOffset beyond any signed offset", farPastTheEnd},
        {"packageOffset inside the trailer", insideTheTrailer},
        {"32,767 records of zero bytes", zeroRecords},
    };
    // Each case is run from its raw bytes, since building it again would write a correct layout.
    for (const Case& c : cases) ExpectFailureExitLeavingNothing(RawFile(c.bytes), c.what);
}

TEST_F(BadPackage, ANameOfThirtyTwoBytesWithoutTerminatorTakesTheFailureExit) {
    TestPackage package;
    package.records = {{std::string(31, 'N'), TextBytes("no end to this name"), 0}, Engine()};
    // Built with a valid name first: 31 letters and the terminator fill the 32-byte field exactly.
    Bytes file = BuildLauncherFile(package);
    // The name starts 12 bytes into the record header, so its last byte is at 12 + 31 = 43, right
    // before the data at 44.
    file[package.image.size() + 12 + 31] = 'N';  // over the name's terminator
    ExpectFailureExitLeavingNothing(RawFile(file), "unterminated name");
}

TEST_F(BadPackage, AnSzddMemberWhoseExpandedLengthLiesTakesTheFailureExit) {
    Bytes honest = Mscompressed(TextBytes(std::string(2000, 'x') + "end of the readme"));
    // An SZDD header takes 14 bytes; the assertion keeps the reads at 10 to 13 and the writes
    // below inside the vector.
    ASSERT_GE(honest.size(), 14u);
    // The header states the expanded length in bytes 10 to 13, lowest first. Here it is 2000 + 17
    // = 2017.
    std::uint32_t length = honest[10] | (honest[11] << 8) | (honest[12] << 16) | (honest[13] << 24);
    // One byte too many, one too few, nothing at all and the largest value: 2018, 2016, 0 and
    // 4294967295. The compressed data is intact each time, so only the comparison with the stated
    // length can reject it.
    for (std::uint32_t lie : {length + 1, length - 1, 0u, 0xFFFFFFFFu}) {
        Bytes lying = honest;
        PutLe32(lying, 10, lie);
        TestPackage package;
        package.records = {Engine(), {"_VELDOR.TXT", lying, 0}};
        ExpectFailureExitLeavingNothing(package, "stated length " + std::to_string(lie));
    }
}

// Where the data of the record called `name` begins in a launcher file.
std::size_t DataOf(const Bytes& file, std::size_t imageSize, const std::string& name) {
    // Steps from header to header, with the stored size at 4, the name at 12 and the data at 44.
    // It relies on the sizes being true, so it is meant for a well-formed file. The 14-byte
    // trailer is too short to be taken for a header.
    for (std::size_t at = imageSize; at + 44 <= file.size();) {
        std::uint32_t size = file[at + 4] | file[at + 5] << 8 | file[at + 6] << 16 | file[at + 7] << 24;
        if (name == reinterpret_cast<const char*>(&file[at + 12])) return at + 44;
        at += 44 + size;
    }
    // No data can begin at 0, where the program image is, so 0 means that the name was not found.
    return 0;
}

TEST_F(BadPackage, APackageThatDiffersFromItsManifestInstallsNothing) {
    auto damaged = [](const std::string& name) {
        return std::string("Error: The setup files are damaged: ") + name +
               " differs from the package's manifest. Nothing was installed.\n";
    };
    // The packer's MANIFEST.B3, and the MANIFEST.SHA of packages made before it, are held alike.
    for (package::ManifestDigest form : {package::ManifestDigest::Blake3, package::ManifestDigest::Sha256}) {
        const bool sha256 = form == package::ManifestDigest::Sha256;
        const std::string manifestName = sha256 ? package::kSha256ManifestName : package::kManifestName;
        auto manifestOf = [form](const Bytes& image, const std::vector<package::Member>& members) {
            return package::ManifestOf(image, members, form);
        };
        TestPackage whole;
        whole.records = {Engine(), {"kestrova_", Mscompressed(TextBytes(std::string(300, 'k'))), 0}};
        whole.withManifest = true;
        whole.manifestDigest = form;
        // The unchanged package has to install first; otherwise the failures below could have some
        // other cause than the change made in each case.
        LaunchResult result = RunFlow(whole);
        EXPECT_EQ(result.exitCode, 0) << manifestName;
        EXPECT_EQ(result.errors, "") << manifestName;
        EXPECT_TRUE(fs::exists(snapshot / "files" / manifestName));  // an ordinary member
        // Removed so that an `args` file found after a later run could only come from that run.
        fs::remove(snapshot / "args");

        Bytes good = BuildLauncherFile(whole);
        Bytes flippedMember = good;
        // 20 bytes in is past the 14-byte SZDD header, so the flipped bit is in the compressed
        // data and the header still looks right.
        flippedMember[DataOf(good, whole.image.size(), "kestrova_") + 20] ^= 0x01;
        Bytes flippedImage = good;
        // The manifest covers the program image as well, under the name Setup.bin, which the
        // message is then expected to give.
        flippedImage[100] ^= 0x80;
        // The member's digest in the manifest, changed in its last digit only.
        Bytes lastDigit = good;
        std::size_t manifestAt = DataOf(good, whole.image.size(), manifestName);
        std::string manifestText(good.begin() + static_cast<std::ptrdiff_t>(manifestAt), good.end());
        // A manifest line is the digest, two spaces and the name, so the character before the two
        // spaces is the last digit of this member's digest.
        std::size_t digitAt = manifestAt + manifestText.find("  kestrova_\n") - 1;
        // Another digit is always chosen, '1' for '0' and '0' for the rest, so the manifest stays
        // readable and differs in value only.
        lastDigit[digitAt] = lastDigit[digitAt] == '0' ? '1' : '0';

        // The manifests made from this list are correct for the engine and the image; what is
        // wrong in the next packages is which records stand beside them, or in what order.
        std::vector<package::Member> engineOnly = {{"_VELDOR.EXE", 0, Engine().data}};
        TestPackage unlisted;
        unlisted.records = {{manifestName, manifestOf(unlisted.image, engineOnly), 0},
                            Engine(),
                            {"EXTRA.TXT", TextBytes("not in the manifest"), 0}};
        TestPackage missing;
        std::vector<package::Member> withReadme = engineOnly;
        withReadme.push_back({"VELDOR.TXT", 0, TextBytes("readme")});
        // The manifest lists VELDOR.TXT, but the package holds only the engine.
        missing.records = {{manifestName, manifestOf(missing.image, withReadme), 0}, Engine()};
        TestPackage late;
        // Here the digests are right and only the order is wrong: the engine comes before the
        // manifest that lists it.
        late.records = {Engine(), {manifestName, manifestOf(late.image, engineOnly), 0}};
        TestPackage garbled;
        std::string lowerName = manifestName;
        // The name is in lower case while the message is expected in the usual spelling, so this
        // also shows that the manifest is recognized whatever its case.
        for (char& c : lowerName) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        garbled.records = {{lowerName, TextBytes("not a digest  _VELDOR.EXE\n"), 0}, Engine()};

        struct Case {
            const char* what;
            TestPackage package;
            std::string name;
        } cases[] = {
            {"a flipped byte in a member", RawFile(flippedMember), "kestrova_"},
            {"a flipped byte in the program image", RawFile(flippedImage), "Setup.bin"},
            {"a digest that differs in its last digit", RawFile(lastDigit), "kestrova_"},
            {"a record the manifest does not list", unlisted, "EXTRA.TXT"},
            {"a listed record that is not there", missing, "VELDOR.TXT"},
            {"a manifest that cannot be read", garbled, manifestName},
            {"a manifest after the records it lists, which were not hashed", late, "_VELDOR.EXE"},
        };
        for (const Case& c : cases) {
            ExpectFailureExitLeavingNothing(c.package, c.what + (" in " + manifestName), damaged(c.name));
            // The engine must not have been started at all, even when the damage is in another
            // member.
            EXPECT_FALSE(fs::exists(snapshot / "args")) << c.what;
        }
    }

    // A package that carries both manifests installs only when each of them agrees.
    std::vector<package::Member> engineOnly = {{"_VELDOR.EXE", 0, Engine().data}};
    // Same name, other content: a manifest made from this list cannot match the engine in the
    // package.
    std::vector<package::Member> otherEngine = {{"_VELDOR.EXE", 0, TextBytes("#!/bin/sh\nexit 0\n")}};
    TestPackage both;
    Bytes image = both.image;
    auto bothWith = [&](const std::vector<package::Member>& forSha256,
                        const std::vector<package::Member>& forBlake3) {
        // The new package has the default image, the same one as `image`, so both manifests are
        // right about the program and can differ only over the engine.
        TestPackage p;
        p.records = {{package::kSha256ManifestName,
                      package::ManifestOf(image, forSha256, package::ManifestDigest::Sha256), 0},
                     {package::kManifestName, package::ManifestOf(image, forBlake3), 0},
                     Engine()};
        return p;
    };
    // With both in agreement the package installs, so each failure below comes from the one
    // manifest that differs.
    LaunchResult result = RunFlow(bothWith(engineOnly, engineOnly));
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_EQ(result.errors, "");
    fs::remove(snapshot / "args");
    ExpectFailureExitLeavingNothing(bothWith(otherEngine, engineOnly), "both, SHA-256 differs",
                                    damaged("_VELDOR.EXE"));
    ExpectFailureExitLeavingNothing(bothWith(engineOnly, otherEngine), "both, BLAKE3 differs",
                                    damaged("_VELDOR.EXE"));
    EXPECT_FALSE(fs::exists(snapshot / "args"));
}

TEST_F(BadPackage, ATemporaryDirectoryThatCannotBeWrittenTakesTheFailureExit) {
    TestPackage package;
    package.records = {Engine(), {"VELDOR.TXT", TextBytes("readme"), 0}};
    // /proc is a directory that nobody, root included, can create files in.
    tempDir = "/proc";
    std::set<std::string> before = Tree(root);
    LaunchResult flow = RunFlow(package);
    EXPECT_EQ(flow.errors, kInitFailed);
    EXPECT_EQ(Tree(root), before);

    // The same again with the launcher run as a program of its own, which takes its temporary
    // directory from systemTemp.
    systemTemp = "/proc";
    LaunchResult result = RunProgramFile(package);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.errors, kInitFailed);
    EXPECT_EQ(Tree(root), before);
}

// Started like RunProgramFile, but in a process group of its own and without waiting, so that
// the test can signal it while its engine runs.
class StoppedLauncher : public ::testing::Test, public LauncherFixture {
protected:
    // An engine that notes its process id, then waits a while before it ends.
    Bytes WaitingEngine(int seconds) const {
        // $$ is the shell's process id, and exec keeps that id for sleep. The number noted is thus
        // the process that waits, and killing it leaves no child behind.
        return TextBytes("#!/bin/sh\necho $$ > '" + (snapshot / "engine.pid").string() + "'\nexec sleep " +
                         std::to_string(seconds) + "\n");
    }

    bool EngineRuns() const {
        std::string id = ReadText(snapshot / "engine.pid");
        // Signal 0 delivers nothing and only asks whether the process exists. An id file that is
        // missing or empty counts as not running.
        return !id.empty() && kill(static_cast<pid_t>(std::stol(id)), 0) == 0;
    }

    pid_t Start(int engineSeconds) {
        TestPackage package;
        package.image = ReadBytes(BRISKA_PROGRAM);
        package.records = {{"_VELDOR.EXE", WaitingEngine(engineSeconds), 0},
                           {"VELDOR.TXT", TextBytes("readme"), 0}};
        Bytes file = BuildLauncherFile(package);
        std::ofstream(launcherFile, std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
        fs::permissions(launcherFile, fs::perms::owner_all);
        // These strings are made before the fork, so the child has little left to do before it
        // becomes the launcher.
        std::string program = launcherFile.string();
        std::string tmp = systemTemp.string();
        pid_t pid = fork();
        if (pid == 0) {
            // Set here and again in the parent, so that the group exists whichever of the two runs
            // first and a signal to -pid finds it.
            setpgid(0, 0);
            setenv("TMPDIR", tmp.c_str(), 1);
            setenv("KESTROVA_BACKEND", "headless", 1);
            // A driver script inherited from the surrounding run would otherwise steer this
            // launcher.
            unsetenv("KESTROVA_DRIVER_SCRIPT");
            execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
            // Reached only when execl fails; _exit keeps the child from running the exit handlers
            // and flushing the buffers it shares with the test.
            _exit(127);
        }
        setpgid(pid, pid);
        return pid;
    }

    // Until the engine has noted its whole process id.
    bool WaitForEngine() {
        auto noted = [this] {
            std::string id = ReadText(snapshot / "engine.pid");
            // The shell writes the newline last, so a file that ends in one holds the whole number
            // and not its first digits.
            return !id.empty() && id.back() == '\n';
        };
        // 500 waits of 10 ms give the engine about five seconds to start.
        for (int i = 0; i < 500 && !noted(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return noted();
    }

    // The launcher's exit code, or -1 when it had not ended within the time.
    int WaitForExit(pid_t pid, int seconds) {
        for (int i = 0; i < seconds * 100; ++i) {
            int status = 0;
            // A launcher killed by signal N and one that exits with 128 + N both give 128 + N, for
            // example 143 for SIGTERM (15).
            if (waitpid(pid, &status, WNOHANG) == pid)
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // Out of time: the launcher is killed and reaped, so it does not run on into the next
        // test.
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return -1;
    }

    void TearDown() override {
        // The engine this test started, should it outlive its launcher.
        std::string id = ReadText(snapshot / "engine.pid");
        if (!id.empty()) kill(static_cast<pid_t>(std::stol(id)), SIGKILL);
    }
};

TEST_F(StoppedLauncher, InterruptTerminateOrHangupOfTheWholeGroupRemovesWhatWasUnpacked) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        // An id left by the previous round would end the wait at once and name a process that is
        // gone.
        fs::remove(snapshot / "engine.pid");
        // The engine sleeps for 30 seconds but the launcher gets 10 to end, so an end within that
        // time comes from the signal.
        pid_t launcher = Start(30);
        ASSERT_TRUE(WaitForEngine()) << strsignal(signal);
        // Something has to be unpacked at this point, or the empty listing after the signal would
        // prove nothing.
        EXPECT_FALSE(Listing(systemTemp).empty());
        // The negative id addresses the whole process group, as a terminal does on Ctrl+C.
        kill(-launcher, signal);
        EXPECT_EQ(WaitForExit(launcher, 10), 128 + signal) << strsignal(signal);
        EXPECT_TRUE(Listing(systemTemp).empty()) << strsignal(signal);
    }
}

TEST_F(StoppedLauncher, ASignalToTheLauncherAloneEndsItsEngineAndRemovesEverything) {
    for (int signal : {SIGTERM, SIGHUP}) {
        fs::remove(snapshot / "engine.pid");
        pid_t launcher = Start(30);
        ASSERT_TRUE(WaitForEngine()) << strsignal(signal);
        // The launcher alone gets the signal, so the engine can end early only if the launcher
        // ends it.
        kill(launcher, signal);
        EXPECT_EQ(WaitForExit(launcher, 10), 128 + signal) << strsignal(signal);
        EXPECT_FALSE(EngineRuns()) << strsignal(signal);
        EXPECT_TRUE(Listing(systemTemp).empty()) << strsignal(signal);
    }
}

// A termination signal at each stage of the unpacking, given by a tracer at a chosen system call
// so that it lands exactly there: the launcher ends with 128 + N and leaves nothing of itself, in
// TMPDIR or in a --target folder, whose earlier files stay as they were.
class SignalledUnpack : public ::testing::Test, public LauncherFixture {};

TEST_F(SignalledUnpack, BeforeTheFirstMemberMidwayThroughALargeOneOrBetweenTwoTheLauncherEndsLeavingNothing) {
    // A trial run shows whether strace is installed and also whether tracing is permitted, which a
    // container may refuse.
    if (std::system("strace -qq -o /dev/null true 2>/dev/null") != 0)
        GTEST_SKIP() << "strace cannot trace here";
    // Three whole pieces of 1 MiB and 17 bytes more, so that after the second copy_file_range part
    // of the member is still to come.
    Bytes large(3 * 1024 * 1024 + 17);
    for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<std::uint8_t>(i * 13 % 251);
    TestPackage package;
    // Each record has a time, so that each is followed by one utimensat; the large one moves in the
    // kernel, 1 MiB per copy_file_range.
    package.records = {{"_VELDOR.EXE", TextBytes("#!/bin/sh\nexit 0\n"), 0x30FA2CA8},
                       {"LARGE.DAT", large, 0x31291370},
                       {"VELDOR.TXT", TextBytes("readme"), 0x31291370}};
    struct Stage {
        const char* what;
        const char* call;  // the signal comes as the call's `when`-th use returns
        int when;
        int signal;
        bool intoTarget;  // setup --target DIR
    } stages[] = {
        {"before the first member: the private directory is made", "mkdir", 1, SIGINT, false},
        {"between members: the engine's file is whole", "utimensat", 1, SIGHUP, false},
        {"midway through the large member", "copy_file_range", 2, SIGTERM, false},
        {"midway through the large member, into a --target folder", "copy_file_range", 2, SIGTERM, true},
        {"after the member named as a file of the --target folder", "utimensat", 3, SIGINT, true},
        // The moves into the folder: a plain rename for a new name, a swap for the user's file.
        {"after the user's file of a name the package holds is swapped out", "renameat2", 1, SIGTERM, true},
    };
    // The leak checker of a sanitizer build cannot run under a tracer; the other tests check leaks.
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    // Added after the options already set, which stay in force.
    environment = {{"ASAN_OPTIONS", std::string(sanitizer ? sanitizer : "") + ":detect_leaks=0"}};
    for (const Stage& stage : stages) {
        fs::path target = root / "target folder";
        // Each stage starts with a new folder and the same two files: one the package knows
        // nothing of and one whose name it also holds.
        fs::remove_all(target);
        fs::create_directories(target);
        std::ofstream(target / "KEEP.TXT") << "the user's";
        std::ofstream(target / "VELDOR.TXT") << "the user's, of a name the package holds too";
        // Without --target the folder is not part of the run, and the checks on it below hold
        // simply because nothing touches it.
        arguments = stage.intoTarget ? std::vector<std::string>{"--target", target.string()}
                                     : std::vector<std::string>{};
        std::string name = strsignal(stage.signal);
        // Gives, for the second stage with the large member, "copy_file_range:signal=TERM:when=2";
        // sigabbrev_np returns the signal's name without SIG.
        std::string inject = std::string(stage.call) + ":signal=" + sigabbrev_np(stage.signal) +
                             ":when=" + std::to_string(stage.when);
        // Tracing is limited to the one call, and strace's own output is thrown away so that it
        // cannot mix with the launcher's errors.
        wrapper = {
            "strace",          "-qq", "-o", "/dev/null", "-e", std::string("trace=") + stage.call, "-e",
            "inject=" + inject};
        LaunchResult result = RunProgramFile(package);
        EXPECT_EQ(result.exitCode, 128 + stage.signal) << stage.what << ": " << result.errors;
        // Ending on a signal is not reported as an error, so nothing at all is expected on stderr.
        EXPECT_EQ(result.errors, "") << stage.what;
        EXPECT_EQ(Listing(systemTemp), std::vector<std::string>()) << stage.what;
        EXPECT_EQ(Listing(target), (std::vector<std::string>{"KEEP.TXT", "VELDOR.TXT"})) << stage.what;
        // The listing above shows only names. In the stage that stops after the swap, the
        // package's file has already taken this name, so the text proves that the user's own file
        // was put back.
        EXPECT_EQ(ReadText(target / "VELDOR.TXT"), "the user's, of a name the package holds too")
            << stage.what;
    }
}

}  // namespace
