// Low-level files, file status, private directories, module paths and child programs.
#include "platform/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "tests/support/temp_directory.h"

namespace fs = std::filesystem;

namespace {
// Each test runs in a fixture object, and so a directory, of its own. Win gives the calls under
// test a path whose last separator is a backslash, while Write and Read reach the same file
// through the standard library, so a mistake in path conversion can't hide on both sides.
class Files : public ::testing::Test {
protected:
    std::string Win(const std::string& name) { return dir.string() + "\\" + name; }
    void Write(const std::string& name, const std::string& text,
               fs::perms perms = fs::perms::owner_read | fs::perms::owner_write) {
        // The temporary stream closes at the end of this statement, so the text is on file before
        // the permissions change. Opening it also empties a file left by an earlier call with the
        // same name.
        std::ofstream(dir / name) << text;
        // By default the owner may read and write but not execute, which the WinExec tests build
        // on.
        fs::permissions(dir / name, perms);
    }
    std::string Read(const fs::path& p) {
        // A file that can't be opened reads as an empty string, so comparing with nonempty text
        // also proves that the file is there.
        std::ifstream in(p);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    testsupport::TempDirectory temp;
    // Members are initialised in the order of declaration, so this one must stay below the
    // directory object it asks for its path.
    fs::path dir = temp.path();
};

// Changes the time zone of the whole process for one scope. The destructor puts the old one back
// even when a failed ASSERT leaves the test early, so later tests aren't affected.
struct ScopedTimeZone {
    explicit ScopedTimeZone(const char* zone) {
        // The text is copied because setenv may invalidate the pointer from getenv. The flag tells
        // a variable that was set but empty from one that was not set.
        if (const char* old = std::getenv("TZ")) saved = old, hadOld = true;
        setenv("TZ", zone, 1);
        // The C library takes up the changed variable here; localtime_r, for one, need not look at
        // it by itself.
        tzset();
    }
    ~ScopedTimeZone() {
        hadOld ? setenv("TZ", saved.c_str(), 1) : unsetenv("TZ");
        tzset();
    }
    std::string saved;
    bool hadOld = false;
};
}  // namespace

TEST_F(Files, LowLevelCallsTakeBackslashPathsAndReportErrors) {
    HFILE f = _lcreat(Win("a.txt").c_str(), FA_NORMAL);
    ASSERT_GE(f, 0);
    EXPECT_EQ(_lwrite(f, "hello", 5), 5u);
    EXPECT_EQ(_lclose(f), 0);

    f = _lopen(Win("a.txt").c_str(), OF_READ);
    ASSERT_GE(f, 0);
    char buffer[8] = {};
    EXPECT_EQ(_lread(f, buffer, 3), 3u);
    EXPECT_FALSE(FileAtEnd(f));
    // Three bytes are read, so one step on gives position 4 of 5. The read of 8 that follows gets
    // the single byte left and reaches the end.
    EXPECT_EQ(_llseek(f, 1, SEEK_FROM_CURRENT), 4);
    EXPECT_EQ(_lread(f, buffer, 8), 1u);
    EXPECT_TRUE(FileAtEnd(f));
    EXPECT_EQ(_lread(f, buffer, 8), 0u);
    // Counted back from the end: 5 - 2 = 3.
    EXPECT_EQ(_llseek(f, -2, SEEK_FROM_END), 3);
    _lclose(f);

    EXPECT_EQ(_lopen(Win("missing").c_str(), OF_READ), HFILE_ERROR);
    EXPECT_EQ(FileLastError(), FILE_ERROR_NOT_FOUND);
    EXPECT_TRUE(FileRemove(Win("a.txt").c_str()));
    EXPECT_FALSE(FileRemove(Win("a.txt").c_str()));
    EXPECT_EQ(FileLastError(), FILE_ERROR_NOT_FOUND);

    // A file the system keeps: denied to root as well (EPERM, like EACCES, is access denied).
    EXPECT_FALSE(FileRemove("/proc/version"));
    EXPECT_EQ(FileLastError(), FILE_ERROR_ACCESS_DENIED);
}

// A LONG tells positions up to 2 GiB - 1: a seek beyond is refused and leaves the position, where
// the position's low 32 bits would have passed for a small file or a failure.
TEST_F(Files, SeekPast2GiBIsRefusedAndKeepsThePosition) {
    struct Case {
        // The size given to the file and the answer expected from a seek to its end. The first
        // size is the largest a LONG can tell and the second is one more; the low half of the last
        // one is just 5.
        off_t size;
        LONG end;
    } cases[] = {{0x7FFFFFFF, 0x7FFFFFFF},
                 {0x80000000, HFILE_ERROR},
                 {0xC0000000, HFILE_ERROR},
                 {0x100000005, HFILE_ERROR}};
    for (const Case& c : cases) {
        Write("sparse", "");
        // Growing the file this way writes no data, so on a file system with sparse files even the
        // case above 4 GiB takes hardly any disk space.
        fs::resize_file(dir / "sparse", static_cast<std::uintmax_t>(c.size));
        HFILE f = _lopen(Win("sparse").c_str(), OF_READ);
        ASSERT_GE(f, 0);
        EXPECT_EQ(_llseek(f, 7, SEEK_FROM_START), 7);
        EXPECT_EQ(_llseek(f, 0, SEEK_FROM_END), c.end) << c.size;
        if (c.end == HFILE_ERROR) {
            EXPECT_EQ(FileLastError(), FILE_ERROR_IO);
            EXPECT_EQ(_llseek(f, 0, SEEK_FROM_CURRENT), 7) << c.size;
            // The offset alone fits a LONG, but 7 + 0x7FFFFFFF = 0x80000006 doesn't: the limit
            // applies to the resulting position. The next line shows that the position is still 7.
            EXPECT_EQ(_llseek(f, 0x7FFFFFFF, SEEK_FROM_CURRENT), HFILE_ERROR) << c.size;
            EXPECT_EQ(_llseek(f, 0, SEEK_FROM_CURRENT), 7) << c.size;
        }
        EXPECT_EQ(_llseek(f, -1, SEEK_FROM_START), HFILE_ERROR);
        _lclose(f);
    }
}

// Opening a FIFO never waits for its other end: nothing could end that wait, not even a signal.
TEST_F(Files, AFifoIsOpenedWithoutWaitingForItsOtherEnd) {
    const fs::path fifo = dir / "reply fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Runs the open in a child process, since one that waited would hang the whole test run. The
    // child reports the outcome as its exit status.
    auto opensAtOnce = [&](const std::function<bool()>& open) {
        pid_t child = fork();
        // _exit leaves without running destructors or exit handlers, so the child can't remove the
        // temporary directory the parent still uses.
        if (child == 0) _exit(open() ? 0 : 1);
        // A pidfd becomes readable when its process ends, which gives the wait the time limit that
        // waitpid lacks.
        int pidfd = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
        pollfd exit{pidfd, POLLIN, 0};
        bool ended = poll(&exit, 1, 20000) == 1;
        // After 20 seconds the child is killed, so that waitpid below returns. The result is false
        // in that case, whatever status it brings.
        if (!ended) kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        close(pidfd);
        return ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    };
    // Nobody reads: refused.
    EXPECT_TRUE(opensAtOnce([&] { return _lcreat(Win("reply fifo").c_str(), FA_NORMAL) == HFILE_ERROR; }));
    EXPECT_TRUE(opensAtOnce([&] { return _lopen(Win("reply fifo").c_str(), OF_WRITE) == HFILE_ERROR; }));
    // Nobody writes: empty.
    EXPECT_TRUE(opensAtOnce([&] {
        char byte;
        HFILE f = _lopen(Win("reply fifo").c_str(), OF_READ);
        // Reading a FIFO that has no writer answers 0 bytes, which is the end of the file and not
        // an error.
        return f != HFILE_ERROR && _lread(f, &byte, 1) == 0;
    }));
    // A reader there: the bytes reach it.
    int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    // Succeeds where the same call was refused above, because the FIFO now has a reader. That
    // reader was opened with O_NONBLOCK, or its own open would have waited for a writer.
    HFILE f = _lcreat(Win("reply fifo").c_str(), FA_NORMAL);
    ASSERT_NE(f, HFILE_ERROR);
    EXPECT_EQ(_lwrite(f, "reply", 5), 5u);
    _lclose(f);
    // Zeroed and larger than the five bytes sent, so what arrives is a terminated string.
    char got[8] = {};
    // The bytes outlive the writer's close because the reading end stayed open throughout.
    EXPECT_EQ(read(reader, got, sizeof got), 5);
    EXPECT_STREQ(got, "reply");
    close(reader);
}

TEST_F(Files, CreateTruncatesAndWritingNeverFollowsALink) {
    Write("outside", "keep me");
    fs::create_symlink(dir / "outside", dir / "link");
    EXPECT_EQ(_lcreat(Win("link").c_str(), FA_NORMAL), HFILE_ERROR);
    EXPECT_EQ(_lopen(Win("link").c_str(), OF_WRITE), HFILE_ERROR);
    // The returned errors alone wouldn't prove it: a create that followed the link could have
    // emptied the target before failing.
    EXPECT_EQ(Read(dir / "outside"), "keep me");

    Write("old", "long old content");
    HFILE f = _lcreat(Win("old").c_str(), FA_NORMAL);
    _lclose(f);
    EXPECT_EQ(fs::file_size(dir / "old"), 0u);
}

TEST_F(Files, StatusCarriesDosTimeInLocalTimeAndReadOnlyAsOwnerWritePermission) {
    // Five hours behind UTC with no daylight rule, so the expected local times hold on a machine
    // in any zone.
    ScopedTimeZone zone("EST5");
    Write("f", "12345");
    WORD date = 0, time = 0;
    UnixTimeToDosDateTime(0x30FA2CA8 + 1, &date, &time);  // 1996-01-15 10:30:01 UTC
    // The year counts from 1980 and starts at bit 9, the month at bit 5, the day at bit 0: 1996
    // gives 16, and the whole is 8192 + 32 + 15 = 8239.
    EXPECT_EQ(date, (16 << 9) | (1 << 5) | 15);
    EXPECT_EQ(time, (5 << 11) | (30 << 5) | 0);  // 05:30:00 local, seconds halved

    FILESTATUS status;
    ASSERT_TRUE(GetFileStatus(Win("f").c_str(), &status));
    EXPECT_EQ(status.size, 5u);
    EXPECT_EQ(status.attribute, FA_NORMAL);
    status.date = date;
    status.time = time;
    status.attribute = FA_RDONLY;
    ASSERT_TRUE(SetFileStatus(Win("f").c_str(), &status));
    struct stat st;
    ASSERT_EQ(stat((dir / "f").c_str(), &st), 0);
    // The odd second is gone: DOS time counts in steps of two seconds, so 10:30:01 went in and
    // 10:30:00 comes back.
    EXPECT_EQ(st.st_mtime, 0x30FA2CA8);
    EXPECT_EQ(st.st_mode & S_IWUSR, 0u);

    FILESTATUS again;
    ASSERT_TRUE(GetFileStatus(Win("f").c_str(), &again));
    EXPECT_EQ(again.date, date);
    EXPECT_EQ(again.time, time);
    EXPECT_EQ(again.attribute, FA_RDONLY);
    // The way back matters too: clearing the attribute must give the owner write permission again
    // on a file that has just lost it.
    again.attribute = FA_NORMAL;
    ASSERT_TRUE(SetFileStatus(Win("f").c_str(), &again));
    ASSERT_EQ(stat((dir / "f").c_str(), &st), 0);
    EXPECT_NE(st.st_mode & S_IWUSR, 0u);

    EXPECT_FALSE(GetFileStatus(Win("missing").c_str(), &status));
}

TEST_F(Files, PrivateDirectoryIsOwnerOnlyAndItsRemovalNeverFollowsLinks) {
    char made[260];
    ASSERT_TRUE(CreatePrivateDirectory(dir.c_str(), "brs", made, sizeof made));
    EXPECT_EQ(fs::path(made).parent_path(), dir);
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the name begins with the prefix, the process number and a dash.
    EXPECT_EQ(fs::path(made).filename().string().rfind("brs-" + std::to_string(getpid()) + "-", 0), 0u);
    EXPECT_EQ(fs::status(made).permissions() & fs::perms::all, fs::perms::owner_all);

    Write("outside", "keep me");
    std::ofstream(fs::path(made) / "VELDOR.EXE") << "x";
    // The link lies inside the directory to be removed and its target outside. Removal must take
    // away the link itself and leave the target's content alone.
    fs::create_symlink(dir / "outside", fs::path(made) / "link");
    EXPECT_TRUE(RemoveDirectoryAndFiles(made));
    EXPECT_FALSE(fs::exists(made));
    EXPECT_EQ(Read(dir / "outside"), "keep me");
}

TEST_F(Files, TempFileNameIsANewFileInTmpdirAndModulePathIsTheRealProgram) {
    // Set just around the call, so that the new file lands in the test's own directory.
    setenv("TMPDIR", dir.c_str(), 1);
    char name[TEMP_FILE_NAME_CAPACITY];
    // A zero as the third argument asks the function to choose the number and create the file; the
    // number it chose comes back.
    UINT number = GetTempFileName(0, "tst", 0, name);
    unsetenv("TMPDIR");
    EXPECT_NE(number, 0u);
    EXPECT_EQ(fs::path(name).parent_path(), dir);
    EXPECT_EQ(fs::path(name).filename().string().substr(0, 3), "tst");
    EXPECT_TRUE(fs::is_regular_file(name));

    char module[260];
    ASSERT_GT(GetModuleFileName(0, module, sizeof module), 0);
    EXPECT_EQ(fs::path(module), fs::canonical("/proc/self/exe"));
    char tooSmall[4];
    // Four bytes can't hold the path. The answer is 0 rather than a shortened path that might name
    // something else.
    EXPECT_EQ(GetModuleFileName(0, tooSmall, sizeof tooSmall), 0);
}

TEST_F(Files, WinExecStartsAnExeWithTheRestOfTheLineAsOneArgumentAndCountsItsUse) {
    // Without execute permission: every *.EXE is a program here.
    // It runs until the test has counted it (\"go\" appears), for ten seconds at most.
    Write("PROG.EXE",
          "#!/bin/sh\nd=$(dirname \"$0\")\nprintf '%s|%s' \"$#\" \"$1\" > \"$d/args\"\n"
          "i=0; while [ ! -e \"$d/go\" ] && [ $i -lt 1000 ]; do sleep 0.01; i=$((i+1)); done\n",
          fs::perms::owner_read | fs::perms::owner_write);
    // The program ends at the first blank and the rest is one argument. Its double blank and its
    // backslash must arrive unchanged, though the backslash in the program's path is a separator.
    std::string line = Win("PROG.EXE") + " two words  and\\back";
    UINT instance = WinExec(line.c_str(), 5);
    // Results below 32 are error codes; from 32 on the value is an instance handle.
    ASSERT_GE(instance, 32u);
    EXPECT_EQ(GetModuleUsage(static_cast<HINSTANCE>(instance)), 1);
    std::ofstream(dir / "go").put('\n');
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Polls until the child is no longer counted. The deadline turns a child that hangs into a
    // failed expectation below instead of an endless test.
    while (GetModuleUsage(static_cast<HINSTANCE>(instance)) > 0 &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(GetModuleUsage(static_cast<HINSTANCE>(instance)), 0);
    // Read after the child has ended, when its output is complete. The 1 in front is the number of
    // arguments the script saw.
    EXPECT_EQ(Read(dir / "args"), "1|two words  and\\back");
    // The file was written without execute permission, so starting it must have added that.
    EXPECT_NE(fs::status(dir / "PROG.EXE").permissions() & fs::perms::owner_exec, fs::perms::none);
}

TEST_F(Files, ALiteralPathKeepsItsBackslashesAsCharactersOfNames) {
    fs::create_directories(dir / "a\\b c");
    // The directory's name contains a real backslash. Marked as literal, the path names that one
    // directory; converted, it would look for "b c" inside "a".
    std::string literal = LiteralPath((dir / "a\\b c" / "f").string());
    HFILE file = _lcreat(literal.c_str(), FA_NORMAL);
    ASSERT_NE(file, HFILE_ERROR);
    _lwrite(file, "kept", 4);
    _lclose(file);
    EXPECT_EQ(Read(dir / "a\\b c" / "f"), "kept");
    EXPECT_FALSE(fs::exists(dir / "a"));
    FILESTATUS status;
    EXPECT_TRUE(GetFileStatus(literal.c_str(), &status));
    EXPECT_EQ(status.size, 4u);
}

TEST_F(Files, WinExecWithArgumentPassesItWholeAndTellsHowTheChildEnded) {
    Write("prog with blank", "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"$(dirname \"$0\")/args\"\nexit 7\n",
          fs::perms::owner_all);
    // exec puts sleep in the shell's place, so the signal sent below reaches the process that is
    // waiting and leaves no sleep behind.
    Write("waits", "#!/bin/sh\nexec sleep 30\n", fs::perms::owner_all);
    auto waitForEnd = [](UINT instance) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (GetModuleUsage(static_cast<HINSTANCE>(instance)) > 0 &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    };
    // Program and argument come separately here, so blanks in the program's name don't cut it
    // short and the backslash in the argument stays as it is.
    UINT instance = WinExecWithArgument((dir / "prog with blank").c_str(), "/tmp/a b\\c", 5);
    ASSERT_GE(instance, 32u);
    EXPECT_EQ(GetModuleExitCode(static_cast<HINSTANCE>(instance)), -1);
    waitForEnd(instance);
    EXPECT_EQ(Read(dir / "args"), "1|/tmp/a b\\c");
    EXPECT_EQ(GetModuleExitCode(static_cast<HINSTANCE>(instance)), 7);

    UINT waiting = WinExecWithArgument((dir / "waits").c_str(), "", 5);
    ASSERT_GE(waiting, 32u);
    EXPECT_TRUE(EndModule(static_cast<HINSTANCE>(waiting), FALSE));
    waitForEnd(waiting);
    // An end by signal reads as 128 plus the signal's number, as in a shell: 128 + 15 = 143. FALSE
    // above therefore asked for SIGTERM.
    EXPECT_EQ(GetModuleExitCode(static_cast<HINSTANCE>(waiting)), 128 + SIGTERM);
    // A program that has already ended can't be ended again, not even with TRUE.
    EXPECT_FALSE(EndModule(static_cast<HINSTANCE>(waiting), TRUE));
}

TEST_F(Files, WinExecFailuresAreWin16ErrorCodes) {
    // A valid script, but it has neither execute permission nor an .EXE name, so it is refused.
    // The file below gets past that point by its name and fails for its content instead.
    Write("notes.txt", "#!/bin/sh\n");
    Write("garbage.EXE", "\x01\x02\x03 not a program");
    struct Case {
        // The command line and the code it must yield. A missing file in an existing directory and
        // a missing directory have different codes, and an empty line counts as a file not found.
        std::string line;
        UINT expected;
    } cases[] = {
        {Win("missing.EXE"), WINEXEC_FILE_NOT_FOUND},
        {Win("nodir\\x.EXE") + " arg", WINEXEC_PATH_NOT_FOUND},
        {Win("notes.txt"), WINEXEC_ACCESS_DENIED},
        {Win("garbage.EXE"), WINEXEC_INVALID_EXE},
        {"", WINEXEC_FILE_NOT_FOUND},
    };
    for (const Case& c : cases) EXPECT_EQ(WinExec(c.line.c_str(), 5), c.expected) << c.line;
    EXPECT_EQ(GetModuleUsage(0), 0);
}
