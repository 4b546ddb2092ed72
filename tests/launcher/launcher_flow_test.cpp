// Briska's flow from the package to the clean-up, on packages built here.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>

#include "tests/launcher/launcher_run.h"

namespace fs = std::filesystem;

namespace {
// Expected when unpacking fails or the mode letter is refused. The text has no newline, so each
// comparison adds one; being an equality, it also fails if a second message follows.
const char* const kInitFailed = "Error: Setup could not initialize its setup files.";
const char* const kRunFailed = "Error: Could not load setup program.";

// The set drops the order and the repeats of the events: a file written twice counts once, so the
// result can be compared with a plain list of expected names.
std::set<std::string> Names(const std::vector<FileEvent>& events, FileEvent::Kind kind) {
    std::set<std::string> names;
    for (const FileEvent& e : events) {
        if (e.kind == kind) names.insert(e.name);
    }
    return names;
}

// Every file written was deleted afterwards, and the directory is empty.
void ExpectAllDeleted(const LaunchResult& result, const fs::path& dir) {
    // The check runs one way: a name deleted without having been written is no failure. The
    // listing at the end also catches a file left in the directory that no event mentions.
    std::set<std::string> written = Names(result.events, FileEvent::Written);
    std::set<std::string> deleted = Names(result.events, FileEvent::Deleted);
    for (const std::string& name : written) EXPECT_TRUE(deleted.count(name)) << name << " was left";
    EXPECT_TRUE(Listing(dir).empty());
}

// The rectangle holds edges, not a size: the width is right - left and the height bottom - top.
struct DumpedWindow {
    unsigned parent = 0;
    int id = 0;
    std::string text;
    int left = 0, top = 0, right = 0, bottom = 0;
    bool visible = false;
};

// The windows of a driver dump by handle (one window a line).
std::map<unsigned, DumpedWindow> DumpedWindows(const std::string& dump) {
    // The pattern depends on the order of the keys in the dump; a window whose keys come in
    // another order is passed over, not reported. Groups 1 to 9 are the handle, parent, id, text,
    // four edges and visibility, while the class is matched but not captured. Being static, the
    // pattern is compiled once.
    static const std::regex window(
        R"re("handle":(\d+),"parent":(\d+),"class":"[^"]*","id":(-?\d+),"text":"([^"]*)",)re"
        R"re("rect":\[(-?\d+),(-?\d+),(-?\d+),(-?\d+)\],"visible":(true|false))re");
    std::map<unsigned, DumpedWindow> windows;
    // The default-built iterator `end` marks the end of the matches, so a dump without windows
    // gives an empty map.
    for (std::sregex_iterator m(dump.begin(), dump.end(), window), end; m != end; ++m) {
        const std::smatch& w = *m;
        // The parent is kept as a handle, so a window's parent is found by looking that number up
        // in this same map.
        windows[std::stoul(w[1])] = {static_cast<unsigned>(std::stoul(w[2])),
                                     std::stoi(w[3]),
                                     w[4],
                                     std::stoi(w[5]),
                                     std::stoi(w[6]),
                                     std::stoi(w[7]),
                                     std::stoi(w[8]),
                                     w[9] == "true"};
    }
    return windows;
}

// gtest makes a new object for each test, so a member such as driverScript that one test sets does
// not carry over to the next. Environment variables belong to the whole process instead.
class LauncherFlow : public ::testing::Test, public LauncherFixture {
protected:
    // Stored under a name that is unpacked as VELDOR.EXE. When it runs it leaves "1|" and its
    // argument in snapshot/args and copies of the unpacked files in snapshot/files, which is how a
    // test sees a directory that has been emptied by the time RunFlow returns.
    TestRecord Engine() const { return {"_VELDOR.EXE", SnapshotEngine(), 0x30FA2CA8}; }
    TestRecord Text(const std::string& name, const std::string& text, std::int32_t time = 0x31291370) const {
        return {name, TextBytes(text), time};
    }
};
}  // namespace

TEST_F(LauncherFlow, WithoutPackageOrWithoutRecordsTheFailureExitRunsWithNothingWritten) {
    TestPackage noTrailer;
    noTrailer.withTrailer = false;
    TestPackage none;
    TestPackage negative;
    // This package does hold an engine, and `zero` copies it, so in both the record count alone
    // causes the failure. The package `none` has no records to begin with.
    negative.records = {Engine()};
    negative.recordCount = -1;
    TestPackage zero = negative;
    zero.recordCount = 0;
    for (const TestPackage& package : {noTrailer, none, negative, zero}) {
        LaunchResult result = RunFlow(package);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.errors, std::string(kInitFailed) + "\n");
        // No event of either kind: the launcher must give up before it creates a file, not create
        // one and delete it.
        EXPECT_TRUE(result.events.empty());
    }
}

// Launcher runs side by side (ctest -j, another checkout of the same user) are separate: a run
// neither finds another's instance lock nor pokes its window through the wake socket.
TEST_F(LauncherFlow, ARunBesideAnotherOfTheSameUserDoesNotPokeIt) {
    // The other run, where the user's lock lives when nothing else says: the cache directory.
    const fs::path cache = root / "cache";
    fs::create_directories(cache / "kestrova");
    fs::permissions(cache / "kestrova", fs::perms::owner_all);
    // flock locks belong to the open file, not to the process, so this lock also conflicts with
    // one the launcher takes through a descriptor of its own. LOCK_NB makes a lock already held
    // elsewhere fail the test at once instead of blocking it.
    int lock = open((cache / "kestrova" / "briska.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_EQ(flock(lock, LOCK_EX | LOCK_NB), 0);
    // Non-blocking, so that the accept4 after the run returns -1 at once when nobody has
    // connected.
    int wake = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::string wakePath = (cache / "kestrova" / "briska.wake").string();
    // The strict comparison leaves room for the closing zero, which copy() does not write; it
    // comes from the zeroed address.
    ASSERT_LT(wakePath.size(), sizeof address.sun_path);
    wakePath.copy(address.sun_path, wakePath.size());
    ASSERT_EQ(bind(wake, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(wake, 4), 0);
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // Copied into a string before the variable is unset, because the pointer from getenv may not
    // stay valid once the environment changes.
    std::optional<std::string> savedRuntime = runtime ? std::optional<std::string>(runtime) : std::nullopt;
    // With no runtime directory and the cache pointing here, a run that looked in the user's usual
    // place would meet the lock and the socket made above.
    unsetenv("XDG_RUNTIME_DIR");
    setenv("XDG_CACHE_HOME", cache.c_str(), 1);

    TestPackage package;
    package.records = {Engine()};
    LaunchResult result = RunFlow(package);
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    // A connection waits in the listen queue until it is accepted, so looking once after the run
    // is enough to catch a poke made at any moment during it.
    int poke = accept4(wake, nullptr, nullptr, SOCK_CLOEXEC);
    EXPECT_LT(poke, 0) << "the run poked the other one";
    if (poke >= 0) close(poke);

    unsetenv("XDG_CACHE_HOME");
    if (savedRuntime) setenv("XDG_RUNTIME_DIR", savedRuntime->c_str(), 1);
    close(wake);
    close(lock);
}

// Records are handled in order, so the first two files are on disk before the third header is
// found to be bad. The exit then has to take back what was already written.
TEST_F(LauncherFlow, BadHeaderAfterTwoGoodRecordsDeletesTheTwoFiles) {
    TestPackage package;
    package.records = {Text("ONE.TXT", "first"), Text("TWO.TXT", "second"), Text("THREE.TXT", "third")};
    package.records[2].magic = "FILX";
    LaunchResult result = RunFlow(package);
    EXPECT_EQ(result.errors, std::string(kInitFailed) + "\n");
    EXPECT_EQ(Names(result.events, FileEvent::Written), (std::set<std::string>{"ONE.TXT", "TWO.TXT"}));
    ExpectAllDeleted(result, tempDir);
}

// The second record claims 5000 bytes although its text is a few bytes long, so its data would run
// past the end of the package. The first file must be gone again and no engine may have started.
TEST_F(LauncherFlow, StoredSizePastTheEndOfTheFileFails) {
    TestPackage package;
    package.records = {Text("ONE.TXT", "first"), Text("TWO.TXT", "second")};
    package.records[1].storedSize = 5000;
    LaunchResult result = RunFlow(package);
    EXPECT_EQ(result.errors, std::string(kInitFailed) + "\n");
    EXPECT_FALSE(fs::exists(tempDir / "ONE.TXT"));
    EXPECT_FALSE(fs::exists(snapshot / "args"));
}

TEST_F(LauncherFlow, NamesThatAreNotPlainFileNamesFailBeforeAnythingIsWrittenForThem) {
    for (const char* name : {"", ".", "..", "../ESCAPE.TXT", "sub/X.TXT", "sub\\X.TXT", "\\ROOT.TXT"}) {
        TestPackage package;
        package.records = {Text("FIRST.TXT", "first"), Text(name, "planted"), Engine()};
        LaunchResult result = RunFlow(package);
        EXPECT_EQ(result.errors, std::string(kInitFailed) + "\n") << name;
        EXPECT_EQ(Names(result.events, FileEvent::Written), (std::set<std::string>{"FIRST.TXT"})) << name;
        // Looked for outside the unpacking directory, since the listing of that directory could
        // not show a file that escaped it.
        EXPECT_FALSE(fs::exists(root / "ESCAPE.TXT"));
        EXPECT_FALSE(fs::exists("/ROOT.TXT"));
        ExpectAllDeleted(result, tempDir);
    }
}

// The name "_VELDOR", in any case and with or without an extension, becomes "VELDOR" with the
// extension as stored, and compressed data is expanded: "_Veldor.Txt" gives "VELDOR.Txt". A
// "~VELDOR" member gives two files, one under its own name and one expanded. "_VELDORS.DAT" only
// begins alike and keeps its name.
TEST_F(LauncherFlow, NameClassesDecideTheUnpackedNamesInAnyLetterCase) {
    Bytes text = TextBytes(std::string(200, 'k') + " readme for the engine\r\n");
    TestPackage package;
    package.records = {
        Engine(),
        {"_veldor.inf", TextBytes("[Setup]\r\nProduct=Kestrova\r\n"), 0x312915B4},  // plain data, copied
        {"_Veldor.Txt", Mscompressed(text), 0x3129157C},
        {"_VELDOR", TextBytes("no extension"), 0x31291370},
        {"~VELDOR.BMP", Mscompressed(text), 0x31291370},
        {"_VELDORS.DAT", TextBytes("ordinary"), 0x31291370},
    };
    LaunchResult result = RunFlow(package);
    EXPECT_EQ(result.errors, "");
    // The order is by byte value: capitals come before small letters, so "VELDOR.Txt" precedes
    // "VELDOR.inf", and '_' and '~' follow the letters used here.
    EXPECT_EQ(Listing(snapshot / "files"),
              (std::vector<std::string>{"Setup.bin", "VELDOR", "VELDOR.BMP", "VELDOR.EXE", "VELDOR.Txt",
                                        "VELDOR.inf", "_VELDORS.DAT", "~VELDOR.BMP"}));
    EXPECT_EQ(ReadText(snapshot / "files" / "VELDOR.inf"), "[Setup]\r\nProduct=Kestrova\r\n");
    EXPECT_EQ(ReadBytes(snapshot / "files" / "VELDOR.Txt"), text);
    EXPECT_EQ(ReadBytes(snapshot / "files" / "VELDOR.BMP"), text);
    // The file that keeps its '~' holds the stored, still compressed bytes, while VELDOR.BMP above
    // holds the expanded text.
    EXPECT_EQ(ReadBytes(snapshot / "files" / "~VELDOR.BMP"), Mscompressed(text));
    EXPECT_EQ(ReadText(snapshot / "files" / "VELDOR"), "no extension");
    EXPECT_EQ(ReadBytes(snapshot / "files" / "Setup.bin"), package.image);
    ExpectAllDeleted(result, tempDir);
}

// The times are read from the engine's copies in snapshot/files, because the unpacked files
// themselves are deleted before RunFlow returns.
TEST_F(LauncherFlow, RecordTimesBecomeFileTimesAndZeroKeepsTheWriteTime) {
    TestPackage package;
    package.records = {Engine(), Text("STAMPED.TXT", "x", 0x31291370), Text("NOW.TXT", "y", 0)};
    // Taken before the run, so the file written during it must fall between this moment and the
    // one read after it. The two seconds on each side allow for coarse file times and clock
    // rounding.
    std::time_t before = std::time(nullptr);
    LaunchResult result = RunFlow(package);
    EXPECT_EQ(result.errors, "");
    struct stat st;
    ASSERT_EQ(stat((snapshot / "files" / "STAMPED.TXT").c_str(), &st), 0);
    EXPECT_EQ(st.st_mtime, 0x31291370);
    ASSERT_EQ(stat((snapshot / "files" / "NOW.TXT").c_str(), &st), 0);
    EXPECT_GE(st.st_mtime, before - 2);
    EXPECT_LE(st.st_mtime, std::time(nullptr) + 2);
    ASSERT_EQ(stat((snapshot / "files" / "VELDOR.EXE").c_str(), &st), 0);
    EXPECT_EQ(st.st_mtime, 0x30FA2CA8);
}

// An unknown mode letter is refused only once unpacking is over: all the files, Setup.bin among
// them, have been written by then and must be deleted, and the engine is not started.
TEST_F(LauncherFlow, ModeOtherThanAOrSWritesEverythingThenDeletesIt) {
    TestPackage package;
    package.records = {Engine(), Text("_VELDOR.INF", "[Setup]")};
    package.modeLetter = 'X';
    LaunchResult result = RunFlow(package);
    EXPECT_EQ(result.errors, std::string(kInitFailed) + "\n");
    // A "_VELDOR" member is expanded as it is read: its stored bytes are never written.
    EXPECT_EQ(Names(result.events, FileEvent::Written),
              (std::set<std::string>{"VELDOR.EXE", "VELDOR.INF", "Setup.bin"}));
    ExpectAllDeleted(result, tempDir);
    EXPECT_FALSE(fs::exists(snapshot / "args"));
}

// The text before '|' is the number of arguments, so "1|/home/a b/dl\x" proves that a path with a
// blank was not split into two.
TEST_F(LauncherFlow, EngineGetsOneArgumentTheTempDirInModeAAndTheLauncherDirInModeS) {
    struct Case {
        char mode;
        std::string launcherDir;
        std::string expected;
    } cases[] = {
        {'A', "/opt/kestrova", "1|" + tempDir.string()},
        {'S', "/opt/kestrova", "1|/opt/kestrova"},
        {'S', "/", "1|/"},                              // a launcher in the root directory
        {'S', "/home/a b/dl\\x", "1|/home/a b/dl\\x"},  // one argument, blank and '\' as they are
    };
    for (const Case& c : cases) {
        TestPackage package;
        package.records = {Engine()};
        package.modeLetter = c.mode;
        LaunchResult result = RunFlow(package, c.launcherDir);
        EXPECT_EQ(result.errors, "") << c.mode;
        // The four expected texts all differ, so an args file left over from the round before
        // cannot pass for this round's.
        EXPECT_EQ(ReadText(snapshot / "args"), c.expected) << c.mode;
        ExpectAllDeleted(result, tempDir);
    }
}

// The engine sleeps for 1.5 seconds, during which a waiting launcher needs next to no processor
// time. The limit of 0.5 leaves room for unpacking and for slow builds, yet lies well below the
// full wait.
TEST_F(LauncherFlow, WaitingForTheEngineKeepsNoProcessorBusy) {
    TestPackage package;
    package.records = {{"_VELDOR.EXE", TextBytes("#!/bin/sh\nsleep 1.5\n"), 0}};
    LaunchResult result = RunFlow(package);
    EXPECT_EQ(result.errors, "");
    EXPECT_LT(result.processorSeconds, 0.5);  // a polling loop without pauses would use the whole wait
    ExpectAllDeleted(result, tempDir);
}

// Sixty-four bytes of value 1 are neither a script nor a program, so unpacking succeeds and only
// starting the engine fails. That gives the other message than a bad package does, and the readme
// must be deleted as well.
TEST_F(LauncherFlow, EngineThatCannotStartIsReportedThenEverythingIsDeleted) {
    TestPackage package;
    package.records = {{"_VELDOR.EXE", TextBytes(std::string(64, '\x01')), 0}, Text("VELDOR.TXT", "readme")};
    LaunchResult result = RunFlow(package);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.errors, std::string(kRunFailed) + "\n");
    ExpectAllDeleted(result, tempDir);
}

// An engine that exits with 1 and one that is killed both make the launcher exit with 1; only the
// message tells them apart. In the script "$$" is the shell's own process number, so the engine
// kills itself with a signal it cannot catch.
TEST_F(LauncherFlow, TheEnginesStatusIsTheLaunchersAndAnEngineKilledByASignalIsReported) {
    struct Case {
        const char* engine;
        int exitCode;
        std::string errors;
    } cases[] = {
        {"exit 0", 0, ""},
        {"exit 1", 1, ""},
        {"exit 3", 3, ""},
        {"kill -KILL $$", 1, std::string(kRunFailed) + "\n"},
    };
    for (const Case& c : cases) {
        TestPackage package;
        package.records = {{"_VELDOR.EXE", TextBytes(std::string("#!/bin/sh\n") + c.engine + "\n"), 0}};
        LaunchResult result = RunFlow(package);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.engine;
        EXPECT_EQ(result.errors, c.errors) << c.engine;
        ExpectAllDeleted(result, tempDir);
    }
}

// "_veldor.exe" unpacks as "VELDOR.exe". Where file names are case-sensitive, starting a fixed
// "VELDOR.EXE" would find nothing, so the launcher has to use the name it really wrote.
TEST_F(LauncherFlow, AnEngineStoredInLowerCaseStartsUnderTheNameItExpandsTo) {
    TestPackage package;
    package.records = {{"_veldor.exe", Mscompressed(SnapshotEngine()), 0x30FA2CA8}};
    LaunchResult result = RunFlow(package);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.errors, "");
    EXPECT_EQ(ReadText(snapshot / "args"), "1|" + tempDir.string());
    EXPECT_EQ(Listing(snapshot / "files"), (std::vector<std::string>{"Setup.bin", "VELDOR.exe"}));
    ExpectAllDeleted(result, tempDir);
}

TEST_F(LauncherFlow, ExpansionThatFailsTakesTheFailureExit) {
    Bytes stream = Mscompressed(TextBytes(std::string(3000, 'a') + "tail of a long bitmap"));
    // Dropping the last three bytes makes the data end before its text is complete, so the error
    // shows only while the member is being expanded.
    stream.resize(stream.size() - 3);
    TestPackage package;
    package.records = {Engine(), {"_VELDOR.BMP", stream, 0}, Text("LATER.TXT", "never read")};
    LaunchResult result = RunFlow(package);
    EXPECT_EQ(result.errors, std::string(kInitFailed) + "\n");
    // Unpacking stops at the damaged member: the record after it is not written, and the engine
    // written before it is deleted again.
    EXPECT_EQ(Names(result.events, FileEvent::Written).count("LATER.TXT"), 0u);
    EXPECT_FALSE(fs::exists(tempDir / "_VELDOR.BMP"));
    EXPECT_FALSE(fs::exists(tempDir / "VELDOR.EXE"));
}

// Unlike RunFlow, RunProgramFile runs the built launcher file, which picks its own temporary
// directory. Mode "700" is what the engine saw of that directory: access for its owner alone. The
// empty systemTemp at the end shows that the directory itself was removed too, not just its files.
TEST_F(LauncherFlow, RealProgramUnpacksIntoAPrivateDirectoryAndLeavesNothingBehind) {
    TestPackage package;
    package.records = {{"_VELDOR.EXE", Mscompressed(SnapshotEngine()), 0x30FA2CA8},
                       Text("_VELDOR.INF", "[Setup]")};
    package.modeLetter = 'S';
    LaunchResult result = RunProgramFile(package);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.errors, "");
    EXPECT_EQ(ReadText(snapshot / "mode"), "700\n");
    EXPECT_EQ(ReadText(snapshot / "args"), "1|" + launcherFile.parent_path().string());
    EXPECT_EQ(Listing(snapshot / "files"),
              (std::vector<std::string>{"Setup.bin", "VELDOR.EXE", "VELDOR.INF"}));
    EXPECT_EQ(ReadText(snapshot / "files" / "VELDOR.INF"), "[Setup]");  // plain data, copied unchanged
    // Setup.bin is the launcher program alone, without the package's records that the run added to
    // it.
    EXPECT_EQ(ReadBytes(snapshot / "files" / "Setup.bin"), ReadBytes(BRISKA_PROGRAM));
    EXPECT_TRUE(Listing(systemTemp).empty());
}

TEST_F(LauncherFlow, ProgressWindowIsCentredOnTheScreenAndSaysSetupIsInitializing) {
    // The failure exit leaves the progress window up under its error box, where the script looks.
    fs::path dump = root / "windows.json";
    driverScript = (root / "driver.txt").string();
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before the run. Enter dismisses the error box; without it the run would go on waiting.
    std::ofstream(driverScript) << "wait-window Error\ndump " << dump.string() << "\nkey Enter\n";
    TestPackage noPackage;
    noPackage.withTrailer = false;
    LaunchResult result = RunFlow(noPackage);
    EXPECT_EQ(result.exitCode, 1) << result.errors;

    std::map<unsigned, DumpedWindow> windows = DumpedWindows(ReadText(dump));
    // Control id 1001 marks the line of text; the progress window is then reached through that
    // control's parent handle.
    auto text =
        std::find_if(windows.begin(), windows.end(), [](const auto& w) { return w.second.id == 1001; });
    ASSERT_NE(text, windows.end()) << ReadText(dump);
    EXPECT_EQ(text->second.text, "Setup is initializing...");
    // Asserted before the lookup below, since operator[] would add an empty window for an unknown
    // handle and the checks would run on zeros.
    ASSERT_TRUE(windows.count(text->second.parent));
    const DumpedWindow& progress = windows[text->second.parent];
    EXPECT_TRUE(progress.visible);
    EXPECT_EQ(progress.text, "");
    int width = progress.right - progress.left;
    int height = progress.bottom - progress.top;
    EXPECT_GT(width, height);
    // Integer division rounds down: a window 301 wide would have its left edge at (1024 - 301) / 2
    // = 361.
    EXPECT_EQ(progress.left, (1024 - width) / 2);  // the headless screen is 1024 x 768
    EXPECT_EQ(progress.top, (768 - height) / 2);
}

// The script deletes its own file and makes a directory of that name; "$0" is its path. In the
// first case a background job removes the directory after half a second, while the launcher is
// retrying. In the second the launcher must give up, end without a message and leave only that
// directory.
TEST_F(LauncherFlow, EngineFileStillDeniedIsDeletedAgainAtAPaceAndNotForEver) {
    // A directory under the engine's name refuses deletion as access denied (EISDIR), even to
    // root: for a moment, as a file still held open, or for good.
    struct Case {
        const char* what;
        const char* denial;
        bool leftBehind;
    } cases[] = {
        {"for a moment", "(sleep 0.5; rmdir \"$0\") >/dev/null 2>&1 &\n", false},
        {"for good", "", true},
    };
    for (const Case& c : cases) {
        TestPackage package;
        package.records = {
            {"_VELDOR.EXE", TextBytes(std::string("#!/bin/sh\nrm \"$0\" && mkdir \"$0\"\n") + c.denial), 0},
            Text("VELDOR.TXT", "readme")};
        LaunchResult result = RunFlow(package);
        EXPECT_EQ(result.errors, "") << c.what;
        EXPECT_LT(result.processorSeconds, 0.3) << c.what;  // retries without a pause would use the wait
        EXPECT_FALSE(fs::exists(tempDir / "VELDOR.TXT")) << c.what;
        EXPECT_EQ(fs::exists(tempDir / "VELDOR.EXE"), c.leftBehind) << c.what;
        // Clears the directory left by the second case; when nothing is there, remove_all does
        // nothing.
        fs::remove_all(tempDir / "VELDOR.EXE");
    }
}
