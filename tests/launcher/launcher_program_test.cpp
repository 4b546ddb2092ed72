// The real launcher program where users live: folders with blanks and backslashes, a crowded or
// noexec temporary directory, and what killed launchers left behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/launcher/launcher_run.h"
#include "tests/support/stopped_under_strace.h"

namespace fs = std::filesystem;

namespace {
// The newline is part of the text here, so it is compared with the errors as it stands.
const char* const kRunFailed = "Error: Could not load setup program.\n";

class LauncherProgram : public ::testing::Test, public LauncherFixture {
protected:
    // A compressed engine and a plain readme with time 0, which means no recorded time. The mode
    // decides which directory the engine is handed: 'A' the one unpacked into, 'S' the launcher's
    // own.
    TestPackage SnapshotPackage(char mode) const {
        TestPackage package;
        package.records = {{"_VELDOR.EXE", Mscompressed(SnapshotEngine()), 0x30FA2CA8},
                           {"VELDOR.TXT", TextBytes("readme"), 0}};
        package.modeLetter = mode;
        return package;
    }
    // The directory the engine was handed in mode 'A': where everything was unpacked.
    fs::path UnpackedInto() const {
        // The file holds "1|" and the directory, so "1|/tmp/x" gives "/tmp/x". When the engine
        // left nothing, the path is empty and a comparison of its parent with a real directory
        // fails.
        std::string args = ReadText(snapshot / "args");
        return args.size() > 2 ? fs::path(args.substr(2)) : fs::path();
    }
};

// The launchers' private directories in `dir` (the runtime directory holds the instance locks too).
std::vector<std::string> PrivateDirectories(const fs::path& dir) {
    // rfind with position 0 can match only at the start, which makes it a test for the prefix.
    std::vector<std::string> names;
    for (const std::string& name : Listing(dir))
        if (name.rfind("briska-", 0) == 0) names.push_back(name);
    return names;
}

// A tmpfs mounted noexec for the life of the object (root only).
class NoexecMount {
public:
    // Mounting fails without the needed rights. The object then stays unmounted, its destructor
    // does nothing, and the caller is expected to ask mounted() and skip.
    explicit NoexecMount(const fs::path& dir) : dir_(dir) {
        fs::create_directories(dir);
        mounted_ = mount("tmpfs", dir.c_str(), "tmpfs", MS_NOEXEC, "mode=0700") == 0;
    }
    ~NoexecMount() {
        // MNT_DETACH takes the mount out of the tree at once even if something still uses it, so
        // the directory below is an ordinary one again afterwards.
        if (mounted_) umount2(dir_.c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }

private:
    fs::path dir_;
    bool mounted_ = false;
};
}  // namespace

// Mode 'S' is used because the engine is then handed the launcher's folder, so the odd characters
// must survive finding that folder and passing it on as one argument. The temporary folder is
// tested by unpacking into it and leaving it empty.
TEST_F(LauncherProgram, BlanksBackslashesHyphensAndNonAsciiInTheLaunchersFolderAndInTmpdirWork) {
    struct Case {
        const char* launcherFolder;
        const char* tmpFolder;
    } cases[] = {
        {"Downloads/my setup", "tmp dir"},
        {"a\\b", "tmp"},
        {"back\\slash and blank", "t m\\p"},
        {"-dl/Téléchargements-ß", "-tmp-é"},
    };
    for (const Case& c : cases) {
        // Both members are set before the run, which places the launcher file and chooses its
        // TMPDIR from them.
        launcherFile = root / c.launcherFolder / "setup file";
        systemTemp = root / c.tmpFolder;
        fs::create_directories(launcherFile.parent_path());
        fs::create_directories(systemTemp);
        LaunchResult result = RunProgramFile(SnapshotPackage('S'));
        EXPECT_EQ(result.exitCode, 0) << c.launcherFolder;
        EXPECT_EQ(result.errors, "") << c.launcherFolder;
        EXPECT_EQ(ReadText(snapshot / "args"), "1|" + launcherFile.parent_path().string())
            << c.launcherFolder;
        EXPECT_EQ(Listing(snapshot / "files"),
                  (std::vector<std::string>{"Setup.bin", "VELDOR.EXE", "VELDOR.TXT"}));
        EXPECT_TRUE(Listing(systemTemp).empty()) << c.tmpFolder;
        // Emptied for the next round, so that its listing shows only the files of its own engine.
        fs::remove_all(snapshot / "files");
        fs::create_directories(snapshot / "files");
    }
}

// The loop takes all 65536 names from tst0000.TMP to tstFFFF.TMP. A launcher that relied on names
// of that form would find none free, so it has to make its private directory under another.
TEST_F(LauncherProgram, EveryPlantedTemporaryNameCannotStopSetup) {
    for (unsigned n = 0; n < 0x10000; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "tst%04X.TMP", n);
        std::ofstream(systemTemp / name);
    }
    LaunchResult result = RunProgramFile(SnapshotPackage('A'));
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.errors, "");
    EXPECT_EQ(UnpackedInto().parent_path(), systemTemp);
    // The same count as before the run: the planted files are untouched and the launcher's own
    // directory is gone.
    EXPECT_EQ(Listing(systemTemp).size(), 0x10000u);
    fs::remove_all(systemTemp);
}

// Three places are tried in turn: TMPDIR, the runtime directory, then .cache in the home
// directory. Each stage makes one more of them noexec, and the parent of the directory handed to
// the engine shows which place was used.
TEST_F(LauncherProgram, AnEngineThatMayNotRunInTmpdirRunsFromTheRuntimeDirectoryOrTheCache) {
    fs::path runtime = root / "runtime";
    fs::path home = root / "home";
    // A noexec mount refuses execution even to root, which taking away permission bits on the
    // directory would not ensure.
    NoexecMount noexecTemp(systemTemp);
    if (!noexecTemp.mounted()) GTEST_SKIP() << "mounting a tmpfs needs root";
    fs::create_directories(runtime);
    fs::create_directories(home);
    environment = {{"XDG_RUNTIME_DIR", runtime.string()}, {"HOME", home.string()}};

    LaunchResult result = RunProgramFile(SnapshotPackage('A'));
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.errors, "");
    EXPECT_EQ(UnpackedInto().parent_path(), runtime);
    EXPECT_TRUE(PrivateDirectories(runtime).empty());

    // The new mount covers the directory used by the first run, so the next run finds an empty
    // place that it can write to but not start programs from.
    NoexecMount noexecRuntime(runtime);
    result = RunProgramFile(SnapshotPackage('A'));
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.errors, "");
    EXPECT_EQ(UnpackedInto().parent_path(), home / ".cache");  // made when missing
    EXPECT_TRUE(PrivateDirectories(home / ".cache").empty());

    NoexecMount noexecCache(home / ".cache");
    // Left by the run before; unless it is removed, the check that the file is missing could not
    // show that no engine ran.
    fs::remove(snapshot / "args");
    result = RunProgramFile(SnapshotPackage('A'));
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.errors, kRunFailed);
    EXPECT_FALSE(fs::exists(snapshot / "args"));
    for (const fs::path& dir : {systemTemp, runtime, home / ".cache"})
        EXPECT_TRUE(PrivateDirectories(dir).empty()) << dir;

    // Programs may not run from TMPDIR, and the other places cannot be written: said all the same.
    std::ofstream(root / "a file") << "not a directory";
    // A plain file stands where a directory is needed. Nothing can be made beneath it, even by
    // root, so these places fail on writing while TMPDIR still fails on running.
    environment = {{"XDG_RUNTIME_DIR", (root / "a file").string()}, {"HOME", (root / "a file").string()}};
    result = RunProgramFile(SnapshotPackage('A'));
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.errors, kRunFailed);
    EXPECT_FALSE(fs::exists(snapshot / "args"));
    EXPECT_TRUE(PrivateDirectories(systemTemp).empty());
}

TEST_F(LauncherProgram, DirectoriesOfKilledLaunchersOfTheSameUserAreRemovedByTheNextRun) {
    // A child that ends at once and is waited for gives a process number that was real and no
    // longer belongs to a running process.
    pid_t gone = fork();
    // _exit leaves without running the exit handlers and destructors the child shares with the
    // test process.
    if (gone == 0) _exit(0);
    waitpid(gone, nullptr, 0);
    // The names have the form briska-, process number, '-', six characters. `dead` and
    // `othersDead` carry the ended process, `running` carries this test's own, and "briska-notes"
    // has the prefix without the form.
    std::string dead = "briska-" + std::to_string(gone) + "-Ab12Cd";
    std::string running = "briska-" + std::to_string(getpid()) + "-Ef34Gh";
    std::string othersDead = "briska-" + std::to_string(gone) + "-Ij56Kl";
    for (const std::string& name : {dead, running, othersDead, std::string("briska-notes")}) {
        fs::create_directories(systemTemp / name);
        std::ofstream(systemTemp / name / "VELDOR.EXE") << "left behind";
    }
    // Gives the directory to another user, so it differs from `dead` in its owner and not in the
    // state of its process.
    ASSERT_EQ(chown((systemTemp / othersDead).c_str(), 65534, 65534), 0);

    LaunchResult result = RunProgramFile(SnapshotPackage('A'));
    EXPECT_EQ(result.exitCode, 0);
    // Only `dead` is missing: its name has the full form, its process has ended and its owner is
    // the user who runs the launcher.
    EXPECT_EQ(Listing(systemTemp), (std::vector<std::string>{running, othersDead, "briska-notes"}));
}

// Each target must fail with its own message and leave the tree as it was. Afterwards a target
// with an odd but valid name must work under the same unprivileged user, which shows that the
// refusals come from the targets and not from the setup of the test.
TEST_F(LauncherProgram, ATargetThatCannotBeWrittenIsNamedAndLeftAsItWas) {
    // As a user would meet them: an unprivileged run, where file modes count.
    if (geteuid() != 0 || std::system("setpriv --reuid=65534 --regid=65534 --clear-groups true") != 0)
        GTEST_SKIP() << "needs root and setpriv";
    // The launcher will run as user 65534, which needs access to the test's directories although
    // root made them.
    fs::permissions(root, fs::perms::all);
    fs::permissions(launcherFile.parent_path(), fs::perms::all);
    wrapper = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    fs::path readOnly = root / "read only-é";
    fs::create_directories(readOnly);
    // The mode is 0755 with root as owner: the unprivileged user can enter and list the folder but
    // not write into it.
    fs::permissions(readOnly, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
    std::ofstream(root / "a file") << "the user's";
    // Opening a fifo for writing waits for a reader, so a launcher that tried it before looking at
    // the type could hang here.
    mkfifo((root / "a fifo").c_str(), 0666);
    fs::create_symlink(root / "nowhere", root / "a dangling link");
    fs::path writable = root / "writable";
    fs::create_directories(writable / "clash" / "VELDOR.TXT");         // a folder of a name the package holds
    std::ofstream(writable / "clash" / "VELDOR.EXE") << "the user's";  // replaced before that folder is met
    fs::permissions(writable, fs::perms::all);
    fs::permissions(writable / "clash", fs::perms::all);

    struct Case {
        fs::path target;
        std::string errors;  // after "Error: "
    } cases[] = {
        {readOnly, "Setup could not write into the directory " + readOnly.string() + "."},
        {readOnly / "sub", "Setup could not make the directory " + (readOnly / "sub").string() + "."},
        {root / "a file",
         "Setup could not unpack into " + (root / "a file").string() + ": it is not a directory."},
        {root / "a fifo",
         "Setup could not unpack into " + (root / "a fifo").string() + ": it is not a directory."},
        {root / "a dangling link",
         "Setup could not unpack into " + (root / "a dangling link").string() + ": it is not a directory."},
        {writable / "clash",
         "Setup could not put " + (writable / "clash" / "VELDOR.TXT").string() + " in place."},
    };
    // Taken after all targets exist, so the comparison after the loop shows any file or directory
    // that a refused run added or removed.
    std::set<std::string> before = Tree(root);
    for (const Case& c : cases) {
        // The added slash must not reach the messages, which name the target without it.
        arguments = {"--target", c.target.string() + "/"};
        LaunchResult result = RunProgramFile(SnapshotPackage('A'));
        EXPECT_EQ(result.exitCode, 1) << c.target;
        EXPECT_EQ(result.errors, "Error: " + c.errors + "\n") << c.target;
        EXPECT_EQ(result.output, "") << c.target;
    }
    EXPECT_EQ(Tree(root), before);
    EXPECT_EQ(ReadText(root / "a file"), "the user's");
    // VELDOR.EXE can be put in place before VELDOR.TXT meets the folder of that name. The refusal
    // then has to bring back the user's file with its old content, not merely leave some file
    // there.
    EXPECT_EQ(ReadText(writable / "clash" / "VELDOR.EXE"), "the user's");

    // A name with a backslash, blanks, hyphens and non-ASCII is one folder of that name.
    fs::path odd = writable / "-un packed\\é-";
    arguments = {"--target", odd.string()};
    LaunchResult result = RunProgramFile(SnapshotPackage('A'));
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_EQ(Listing(odd), (std::vector<std::string>{"Setup.bin", "VELDOR.EXE", "VELDOR.TXT"}));
    EXPECT_EQ(ReadText(odd / "VELDOR.TXT"), "readme");
}

// A first run is killed while it unpacks, look-alike directories are planted beside what it left,
// and two runs then start together. They must remove the one real leftover, spare each planted
// directory and still deliver whole files.
TEST_F(LauncherProgram, WhatATargetRunKilledOutrightLeftIsClearedByTheNextRunIntoThatFolderAndNothingElse) {
    if (std::system("strace -qq -o /dev/null true 2>/dev/null") != 0)
        GTEST_SKIP() << "strace cannot trace here";
    TestPackage package = SnapshotPackage('A');
    // Three MiB and five bytes, so that at 1 MiB a call the copy takes four calls and the last one
    // is short.
    Bytes large(3 * 1024 * 1024 + 5);
    // The pattern repeats every 253 bytes, which does not divide 1 MiB, so a block copied to the
    // wrong place shows when the contents are compared at the end.
    for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<std::uint8_t>(i * 7 % 253);
    package.records.push_back({"LARGE.DAT", large, 0});
    fs::path target = root / "the target-é";
    fs::create_directories(target);
    std::ofstream(target / "KEEP.TXT") << "the user's";
    arguments = {"--target", target.string()};

    // Killed outright midway through the large member, 1 MiB per copy_file_range.
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    // The leak checker cannot work under a tracer. The setting is appended to those already in
    // use, so the others keep their effect.
    environment = {{"ASAN_OPTIONS", std::string(sanitizer ? sanitizer : "") + ":detect_leaks=0"}};
    wrapper = {"strace", "-qq",
               "-o",     "/dev/null",
               "-e",     "trace=copy_file_range",
               "-e",     "inject=copy_file_range:signal=SIGKILL:when=2"};
    LaunchResult result = RunProgramFile(package);
    // A death by signal is reported as 128 plus its number, here 128 + 9 = 137.
    EXPECT_EQ(result.exitCode, 128 + SIGKILL);
    // The private directory lies inside the target itself, not in the temporary directory. The
    // members are gathered there first, so the interrupted run has put nothing beside the user's
    // file.
    std::vector<std::string> left = PrivateDirectories(target);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(Listing(target / left[0]), (std::vector<std::string>{"LARGE.DAT", "VELDOR.EXE", "VELDOR.TXT"}));

    // Directories of that name form that are not such leftovers: a live run's (by its process or
    // by its lock), the user's own, one open to others, a link, another user's.
    pid_t gone = fork();
    if (gone == 0) _exit(0);
    waitpid(gone, nullptr, 0);
    // The random parts below are all six characters long, like those of real directories, so each
    // planted one must be spared for its own reason and not for its name.
    auto named = [](pid_t pid, const char* random) { return "briska-" + std::to_string(pid) + "-" + random; };
    // The order of the rows matters: further down row 1 is locked and row 5 changes owner by
    // index. The files are listed so that the end of the test can check that each directory still
    // holds exactly those.
    struct Planted {
        std::string name;
        std::vector<std::string> files;
    } planted[] = {
        {named(getpid(), "Live01"), {"VELDOR.TXT"}}, {named(gone, "Lock01"), {"VELDOR.TXT"}},
        {named(gone, "photos"), {"holiday.jpg"}},    {named(gone, "Mixed1"), {"VELDOR.TXT", "notes.txt"}},
        {named(gone, "Open01"), {"VELDOR.TXT"}},     {named(gone, "Other1"), {"VELDOR.TXT"}},
    };
    for (const Planted& p : planted) {
        fs::create_directory(target / p.name);
        for (const std::string& file : p.files) std::ofstream(target / p.name / file) << "kept";
        // Only the "Open" directory gets full access for everybody; the others keep 0700, so that
        // their mode does not decide.
        fs::permissions(target / p.name,
                        p.name.find("Open") != std::string::npos ? fs::perms::all : fs::perms::owner_all);
    }
    ASSERT_EQ(chown((target / planted[5].name).c_str(), 65534, 65534), 0);
    // The lock lasts as long as this descriptor is open, so it is closed only after the two runs.
    // Shared is enough, because it still keeps anyone from getting an exclusive lock.
    int lock = open((target / planted[1].name).c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_EQ(flock(lock, LOCK_SH), 0);
    fs::create_directory(root / "linked");
    std::ofstream(root / "linked" / "VELDOR.TXT") << "kept";
    fs::permissions(root / "linked", fs::perms::owner_all);
    // The link points to a directory that would itself pass for a leftover. Following it would
    // delete the file in `linked`, which is checked below.
    fs::create_directory_symlink(root / "linked", target / named(gone, "Link01"));

    // Two runs at once into that folder: each clears the killed run's directory, and neither the
    // other's while it runs.
    environment.clear();
    // The launcher and its arguments follow the script, so "$0" is the launcher and "$@" its
    // arguments. One run goes to the background and one stays in front. The shell returns 0 only
    // if both did: a failure of the first comes back from wait, one of the second from exit.
    wrapper = {"sh", "-c", "\"$0\" \"$@\" & first=$!; \"$0\" \"$@\"; second=$?; wait $first && exit $second"};
    result = RunProgramFile(package);
    close(lock);
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_EQ(result.errors, "");
    std::vector<std::string> expected = {"KEEP.TXT", "LARGE.DAT", "Setup.bin", "VELDOR.EXE", "VELDOR.TXT"};
    for (const Planted& p : planted) expected.push_back(p.name);
    expected.push_back(named(gone, "Link01"));
    // Process numbers differ from run to run, so the place of the planted names is known only now.
    std::sort(expected.begin(), expected.end());
    // The killed run's directory is not in the expected list, so this also checks that it was
    // cleared.
    EXPECT_EQ(Listing(target), expected);
    for (const Planted& p : planted) EXPECT_EQ(Listing(target / p.name), p.files) << p.name;
    EXPECT_EQ(Listing(root / "linked"), std::vector<std::string>{"VELDOR.TXT"});
    EXPECT_EQ(ReadBytes(target / "LARGE.DAT"), large);
}

// A user's folder reached through a link: the files land in the folder, the link stays a link,
// and the user's own file and the private directory's absence show the moves went through it.
TEST_F(LauncherProgram, ATargetThatIsALinkToAFolderUnpacksIntoTheFolder) {
    TestPackage package = SnapshotPackage('A');
    package.withManifest = true;
    fs::path folder = root / "real folder-é";
    fs::create_directories(folder);
    std::ofstream(folder / "KEEP.TXT") << "the user's";
    fs::path link = root / "the link";
    // The link holds a relative name, which is resolved from the directory the link lies in and
    // not from the launcher's working directory.
    fs::create_directory_symlink(folder.filename(), link);
    arguments = {"--target", link.string()};
    LaunchResult result = RunProgramFile(package);
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Listing(folder),
              (std::vector<std::string>{"KEEP.TXT", "MANIFEST.B3", "Setup.bin", "VELDOR.EXE", "VELDOR.TXT"}));
    EXPECT_EQ(ReadText(folder / "KEEP.TXT"), "the user's");
}

// The uninstall is stopped at its first open of the record, a second file is installed and
// recorded, and the uninstall then goes on. It may delete only what it read about and must leave
// the newer entry in the record.
TEST_F(LauncherProgram, AnUninstallKeepsRecordedWhatASetupInstalledWhileItRan) {
    if (!testsupport::CanTrace()) GTEST_SKIP() << "strace cannot trace here";
    fs::path local = root / "home" / ".local";
    fs::path record = local / "share" / "kestrova" / "installed-files";
    fs::create_directories(local / "bin");
    fs::create_directories(record.parent_path());
    std::ofstream(local / "bin" / "first") << "first";
    // The lines that open the record are kept apart because the same text is expected in front of
    // the remaining entry at the end.
    std::string header = "Product=Kestrova\nTarget=" + local.string() + "\n";
    std::ofstream(record) << header << "File=bin/first\n";
    // Held as it has opened the record to read it; the leak checker cannot run under a tracer.
    fs::path script = root / "uninstall.sh";
    // The shell writes its own process number and then replaces itself through exec, which keeps
    // the number. The pid file therefore names the launcher, and that is the process to be stopped
    // and continued.
    std::ofstream(script) << "echo $$ >'" << (root / "uninstall.pid").string() << "'\n"
                          << "cd / && exec env -u KESTROVA_DRIVER_SCRIPT HOME='" << (root / "home").string()
                          << "' XDG_DATA_HOME='" << (local / "share").string() << "' XDG_RUNTIME_DIR='"
                          << runtime.path()
                          << "' KESTROVA_BACKEND=headless ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" '"
                          << BRISKA_PROGRAM << "' --uninstall 2>'" << (root / "uninstall.err").string()
                          << "'\n";
    // The path filter limits the trace to calls on the record, so the first openat that counts is
    // the one that opens it, not those that load libraries.
    testsupport::StoppedUnderStrace uninstall(
        {"-P", record.string(), "-e", "trace=openat", "-e", "inject=openat:signal=SIGSTOP:when=1"},
        {"sh", script.string()}, (root / "uninstall.strace").string(), (root / "uninstall.pid").string());
    // The record may change only once the launcher is known to be held; otherwise the order of the
    // two programs would be left to chance.
    ASSERT_TRUE(uninstall.WaitForStop());

    // Meanwhile a setup installs one more file and records it, as it does, by a rename.
    std::ofstream(local / "bin" / "second") << "second";
    std::ofstream(root / "record") << header << "File=bin/first\nFile=bin/second\n";
    // The rename puts a new file under the name, while the stopped launcher's descriptor still
    // refers to the old one that lists only "first". Writing that old content back, less the
    // deleted file, would lose "second".
    fs::rename(root / "record", record);
    EXPECT_EQ(uninstall.RunToEnd(), 0) << ReadText(root / "uninstall.err");

    EXPECT_FALSE(fs::exists(local / "bin" / "first"));
    EXPECT_EQ(ReadText(local / "bin" / "second"), "second");
    EXPECT_EQ(ReadText(record), header + "File=bin/second\n");
}

// The options run on one package in turn: list, check, unpack, then a damaged manifest, refused
// command lines and the help. A failed check exits with 1, a command line that is not understood
// with 2.
TEST_F(LauncherProgram, OptionsListCheckAndUnpackThePackageWithoutStartingTheEngine) {
    // The listing shows local time, so a fixed zone is needed for the expected date: 0x30FA2CA8
    // seconds after the epoch is 1996-01-15 10:30:00 in UTC.
    setenv("TZ", "UTC", 1);
    TestPackage package = SnapshotPackage('A');
    package.withManifest = true;
    Bytes engine = package.records[0].data;

    arguments = {"--list"};
    LaunchResult result = RunProgramFile(package);
    EXPECT_EQ(result.exitCode, 0);
    char line[128];
    // The size is right-aligned in 12 columns and is that of the stored, compressed data under its
    // stored name, not of the file it unpacks to.
    std::snprintf(line, sizeof line, "%12zu  %-19s  %s\n", engine.size(), "1996-01-15 10:30:00",
                  "_VELDOR.EXE");
    EXPECT_NE(result.output.find(line), std::string::npos) << result.output;
    // The readme has six bytes, and its time of 0 is shown as "-" and not as a date in 1970.
    std::snprintf(line, sizeof line, "%12d  %-19s  %s\n", 6, "-", "VELDOR.TXT");
    EXPECT_NE(result.output.find(line), std::string::npos) << result.output;
    // Eight leading blanks mean that the output starts with a right-aligned size of at most four
    // digits, so no heading comes first.
    EXPECT_EQ(result.output.rfind("        ", 0), 0u);
    EXPECT_NE(result.output.find("MANIFEST.B3\n"), std::string::npos);
    EXPECT_TRUE(Listing(systemTemp).empty());

    // A package made before MANIFEST.B3 carries MANIFEST.SHA, and checks as it always did.
    for (package::ManifestDigest form : {package::ManifestDigest::Blake3, package::ManifestDigest::Sha256}) {
        package.manifestDigest = form;
        arguments = {"--check"};
        result = RunProgramFile(package);
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.output, "setup: the package and its 3 files agree with the manifest\n");
    }
    package.manifestDigest = package::ManifestDigest::Blake3;

    fs::path target = root / "un packed";
    arguments = {"--target", target.string()};
    result = RunProgramFile(package);
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_EQ(result.output, "setup: the package is unpacked into " + target.string() + "\n");
    EXPECT_EQ(Listing(target),
              (std::vector<std::string>{"MANIFEST.B3", "Setup.bin", "VELDOR.EXE", "VELDOR.TXT"}));
    EXPECT_FALSE(fs::exists(snapshot / "args"));  // the engine never ran

    // A manifest whose readme differs from the one the package carries.
    TestPackage damaged = SnapshotPackage('A');
    // "readmX" is as long as "readme", so the sizes agree and only the digest can show the
    // difference. The engine's entry uses the real bytes, so the message must name the readme.
    std::vector<package::Member> members = {{"_VELDOR.EXE", 0, engine},
                                            {"VELDOR.TXT", 0, TextBytes("readmX")}};
    // The manifest is built by hand and put in as an ordinary record at the front, since the
    // package's own manifest would match its members.
    damaged.records.insert(
        damaged.records.begin(),
        TestRecord(package::kManifestName, package::ManifestOf(ReadBytes(BRISKA_PROGRAM), members)));
    arguments = {"--check"};
    result = RunProgramFile(damaged);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.errors, "setup: VELDOR.TXT differs from the package's manifest\n");

    struct Refusal {
        std::vector<std::string> arguments;
        bool withManifest;
        int exitCode;
        std::string errors;
    } refusals[] = {
        {{"--check"}, false, 1, "setup: the package carries no manifest to check it against\n"},
        {{"--bogus"}, true, 2, "setup: unknown option --bogus\nTry 'setup --help' for more information.\n"},
        {{"--target"},
         true,
         2,
         "setup: --target needs one directory\nTry 'setup --help' for more information.\n"},
        {{"--list", "x"},
         true,
         2,
         "setup: too many arguments after --list\nTry 'setup --help' for more information.\n"},
    };
    // The message is compared whole, so a bad command line must print its reason and the hint and
    // nothing else, while a package without a manifest gets no hint.
    for (const Refusal& r : refusals) {
        arguments = r.arguments;
        package.withManifest = r.withManifest;
        result = RunProgramFile(package);
        EXPECT_EQ(result.exitCode, r.exitCode) << r.arguments[0];
        EXPECT_EQ(result.errors, r.errors) << r.arguments[0];
    }
    arguments = {"--help"};
    result = RunProgramFile(package);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output.rfind("Usage: setup [OPTION]\n", 0), 0u);
    for (const char* option : {"--list", "--check", "--target DIR", "--uninstall"})
        EXPECT_NE(result.output.find(option), std::string::npos) << option;
}
