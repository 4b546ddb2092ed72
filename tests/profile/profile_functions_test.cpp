/*
 * Checks the private profile calls on real files. XDG_CONFIG_HOME points into a temporary
 * directory, so the bare name "test.ini" resolves to its kestrova subdirectory. Tests either write
 * raw bytes and read them through the calls, or write through the calls and compare the bytes on
 * disk. The later ones cover what a write does around the file itself: replacing it whole,
 * clearing leftovers and waiting for a lock.
 */
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <set>
#include <thread>

#include "platform/profile.h"
#include "tests/support/temp_directory.h"

using testsupport::ReadFileBytes;
using testsupport::TempDirectory;
using testsupport::WriteFileBytes;

namespace {

class ProfileFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("XDG_CONFIG_HOME", temp.path().c_str(), 1);
        // Four nulls flush the cache, so nothing an earlier test read is carried into this one.
        WritePrivateProfileString(nullptr, nullptr, nullptr, nullptr);
        ::mkdir(dir.c_str(), 0700);
    }
    void TearDown() override { ::unsetenv("XDG_CONFIG_HOME"); }

    // The capacity must not exceed the 256 bytes of the local buffer. Each read also checks that
    // the returned count equals the length of the text, without its terminator.
    std::string Read(const char* section, const char* key, const char* fallback, int capacity = 128) {
        char buffer[256];
        int n = GetPrivateProfileString(section, key, fallback, buffer, capacity, "test.ini");
        EXPECT_EQ(n, static_cast<int>(std::string(buffer).size()));
        return buffer;
    }
    std::set<std::string> DirectoryEntries() {
        std::set<std::string> names;
        if (DIR* d = ::opendir(dir.c_str())) {
            while (dirent* e = ::readdir(d)) names.insert(e->d_name);
            ::closedir(d);
        }
        // Every directory lists these two, and removing them lets a test compare the set with just
        // the files it expects.
        names.erase(".");
        names.erase("..");
        return names;
    }

    // The order of these members matters: dir is built from temp, and file from dir.
    TempDirectory temp;
    std::string dir = temp.path() + "/kestrova";
    std::string file = dir + "/test.ini";
};

TEST_F(ProfileFiles, ValuesAreCutToCapacityMinusOne) {
    WriteFileBytes(file, "[s]\nk=abcdef\n");
    struct Case {
        int capacity;
        const char* expected;
    } cases[] = {{1, ""}, {2, "a"}, {6, "abcde"}, {7, "abcdef"}, {100, "abcdef"}};
    // One byte of the capacity goes to the terminator: 6 leaves room for "abcde", 7 for the whole
    // value, and 1 for nothing but the terminator.
    for (const Case& c : cases) EXPECT_EQ(Read("s", "k", "x", c.capacity), c.expected) << c.capacity;
    // The default is cut by the same rule, to three characters for a capacity of 4.
    EXPECT_EQ(Read("s", "missing", "defaultvalue", 4), "def");
}

TEST_F(ProfileFiles, DefaultOnlyWhenTheKeyIsAbsent) {
    // "left=" is present with an empty value, which is returned as it is; the default is not used
    // in its place. Blanks around a value are dropped, so top reads as "12abc".
    WriteFileBytes(file, "[kestrova]\nleft=\ntop =  12abc  \n");
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {{"kestrova", "left", ""},
                 {"kestrova", "top", "12abc"},
                 {"kestrova", "right", "280"},
                 {"other", "left", "280"}};
    for (const Case& c : cases) EXPECT_EQ(Read(c.section, c.key, "280"), c.expected) << c.key;
    // A null default counts as an empty one.
    EXPECT_EQ(Read("kestrova", "right", nullptr), "");
}

TEST_F(ProfileFiles, IntegersReadTheirLeadingDigits) {
    WriteFileBytes(file, "[s]\nempty=\nmixed=12abc\nneg= -7\nword=abc\n");
    // The default of 5 stands in only for an absent key. An empty value, or one that starts with
    // no digits, reads as 0.
    EXPECT_EQ(GetPrivateProfileInt("s", "empty", 5, "test.ini"), 0u);
    EXPECT_EQ(GetPrivateProfileInt("s", "mixed", 5, "test.ini"), 12u);
    // The result is unsigned, so -7 comes back wrapped around and the cast restores it.
    EXPECT_EQ(static_cast<int>(GetPrivateProfileInt("s", "neg", 5, "test.ini")), -7);
    EXPECT_EQ(GetPrivateProfileInt("s", "word", 5, "test.ini"), 0u);
    EXPECT_EQ(GetPrivateProfileInt("s", "absent", 5, "test.ini"), 5u);
}

TEST_F(ProfileFiles, NamesMatchWithoutRegardToCaseAndHeadersStayAsFirstWritten) {
    ASSERT_TRUE(WritePrivateProfileString("__Whois__", "default", "whois.iana.org", "test.ini"));
    ASSERT_TRUE(WritePrivateProfileString("__WhoIs__", "count", "1", "test.ini"));
    ASSERT_TRUE(WritePrivateProfileString("__WHOIS__", "DEFAULT", "whois.ripe.net", "test.ini"));
    EXPECT_EQ(Read("__whois__", "Default", ""), "whois.ripe.net");
    // All three spellings name one section. The third write replaces the value on the existing
    // line and keeps the key as first written, so count stays behind it.
    EXPECT_EQ(ReadFileBytes(file), "[__Whois__]\ndefault=whois.ripe.net\ncount=1\n");
}

TEST_F(ProfileFiles, NullKeyDeletesTheSectionAndNullValueTheKey) {
    WriteFileBytes(file, "; kept\n[__AddBk__]\ncount=2\nhost0=a\n[kestrova]\nleft=1\ntop=2\n");
    ASSERT_TRUE(WritePrivateProfileString("__Addbk__", nullptr, nullptr, "test.ini"));
    ASSERT_TRUE(WritePrivateProfileString("kestrova", "left", nullptr, "test.ini"));
    // The comment survives because it stands above the first header and so belongs to neither
    // section.
    EXPECT_EQ(ReadFileBytes(file), "; kept\n[kestrova]\ntop=2\n");
    EXPECT_EQ(Read("__AddBk__", "count", "0"), "0");
}

TEST_F(ProfileFiles, NothingToDeleteCreatesNoFile) {
    // Deleting what does not exist counts as success, and needs no file to be created for it.
    EXPECT_TRUE(WritePrivateProfileString("none", nullptr, nullptr, "test.ini"));
    EXPECT_TRUE(WritePrivateProfileString("none", "k", nullptr, "test.ini"));
    EXPECT_TRUE(DirectoryEntries().empty());
}

TEST_F(ProfileFiles, NullKeyListsTheSectionsKeys) {
    WriteFileBytes(file, "[s]\none=1\ntwo=2\n");
    char buffer[32];
    int n = GetPrivateProfileString("s", nullptr, "", buffer, sizeof buffer, "test.ini");
    // Each key name ends in a null and one more null closes the list. The returned 8 leaves out
    // that last one ("one" and "two" with their nulls are 4 + 4), so one byte is added to compare
    // it too.
    EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(n) + 1), std::string("one\0two\0\0", 9));
}

TEST_F(ProfileFiles, LineBreaksAndBracketsThatWouldInjectLinesAreRefused) {
    // Written as they are, these texts would change the file's structure: "v\nother=1" would add a
    // second entry, and "s]x" would close the header early. The last case shows that a deletion is
    // checked in the same way.
    WriteFileBytes(file, "[s]\nk=v\n");
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {{"s", "k", "v\nother=1"}, {"s", "k", "v\r"}, {"s", "k\nx", "v"},
                 {"s\n[t", "k", "v"},      {"s]x", "k", "v"}, {"s", "k\r\n[t]", nullptr}};
    for (const Case& c : cases)
        EXPECT_FALSE(WritePrivateProfileString(c.section, c.key, c.value, "test.ini"));
    EXPECT_EQ(ReadFileBytes(file), "[s]\nk=v\n");
}

TEST_F(ProfileFiles, ChangesOnDiskAreSeenAndFlushDropsTheCache) {
    WriteFileBytes(file, "[s]\nk=1\n");
    EXPECT_EQ(Read("s", "k", ""), "1");
    // The new value is one byte longer, so the change shows in the file's size even if the time
    // stamp is the same.
    WriteFileBytes(file, "[s]\nk=22\n");
    EXPECT_EQ(Read("s", "k", ""), "22");
    // Same size, same inode, possibly the same time stamp: only the flush is sure to see it.
    WriteFileBytes(file, "[s]\nk=33\n");
    EXPECT_TRUE(WritePrivateProfileString(nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(Read("s", "k", ""), "33");
}

TEST_F(ProfileFiles, WriteLeavesNoTemporaryFileAndKeepsThePermissions) {
    WriteFileBytes(file, "[s]\nk=1\n");
    ::chmod(file.c_str(), 0640);
    // A write puts a new file in the old one's place by renaming, so the old permissions have to
    // be carried over to it; 0640 must still be there afterwards.
    ASSERT_TRUE(WritePrivateProfileString("s", "k", "2", "test.ini"));
    EXPECT_EQ(DirectoryEntries(), std::set<std::string>{"test.ini"});
    struct stat st;
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(ProfileFiles, WriteClearsTemporaryFilesAKilledWriterLeftButNotOneInFlight) {
    const std::string abandoned = dir + "/.test.ini.Ab3xQ9";
    const std::string inFlight = dir + "/.test.ini.Zz9yW1";
    WriteFileBytes(abandoned, "[s]\nk=half");
    WriteFileBytes(inFlight, "[s]\nk=ha");
    // Sets both the access and the modification time. Age is what tells the two files apart: one
    // is two minutes old, the other was written just now.
    const struct timespec twoMinutesAgo[2] = {{::time(nullptr) - 120, 0}, {::time(nullptr) - 120, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, abandoned.c_str(), twoMinutesAgo, 0), 0);
    ASSERT_TRUE(WritePrivateProfileString("s", "k", "1", "test.ini"));
    // The fresh file may belong to a writer still at work, and removing it would make that
    // writer's rename fail.
    EXPECT_EQ(DirectoryEntries(), (std::set<std::string>{"test.ini", ".test.ini.Zz9yW1"}));
}

TEST_F(ProfileFiles, FailedWriteReturnsFalseAndCleansUp) {
    // A directory in the file's place: the rename fails after the temporary file was written.
    ::mkdir(file.c_str(), 0700);
    WriteFileBytes(file + "/inside", "x");
    EXPECT_FALSE(WritePrivateProfileString("s", "k", "v", "test.ini"));
    // Only the directory standing in for the file is left, so the temporary file was removed after
    // the failed rename.
    EXPECT_EQ(DirectoryEntries(), std::set<std::string>{"test.ini"});
    EXPECT_FALSE(WritePrivateProfileString("s", "k", "v", "/nonexistent-dir/test.ini"));
}

TEST_F(ProfileFiles, ConcurrentReaderSeesOnlyWholeFiles) {
    const std::string big(200000, 'a');
    const std::string other(150000, 'b');
    ASSERT_TRUE(WritePrivateProfileString("s", "k", big.c_str(), "test.ini"));
    // The two contents differ in letter and in length, so a read that is cut short or mixes both
    // equals neither.
    const std::string wholeA = "[s]\nk=" + big + "\n";
    const std::string wholeB = "[s]\nk=" + other + "\n";

    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    // Reads the file directly, not through the profile calls, so neither their cache nor their
    // lock can hide a half-written state.
    std::thread reader([&] {
        while (!done) {
            std::string seen = ReadFileBytes(file);
            if (seen != wholeA && seen != wholeB) ++torn;
        }
    });
    // Even rounds write the shorter value, so the first one already replaces the longer value
    // written above and every round changes the file.
    for (int i = 0; i < 40; ++i) {
        ASSERT_TRUE(WritePrivateProfileString("s", "k", (i % 2 ? big : other).c_str(), "test.ini"));
    }
    done = true;
    reader.join();
    EXPECT_EQ(torn, 0);
}

// A holder that keeps the lock through the whole wait costs one wait, not one per write: the
// writes that follow fail at once until the lock is free again, and nothing is written meanwhile.
TEST_F(ProfileFiles, ALockHeldThroughTheWholeWaitCostsOneWaitNotOnePerWrite) {
    ASSERT_TRUE(WritePrivateProfileString("kestrova", "left", "1", "test.ini"));
    const std::string before = ReadFileBytes(file);
    // Writers lock the directory, not the file. A lock from flock belongs to the open file, so
    // this separate descriptor conflicts with the writer's even within one process.
    int holder = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
    auto start = std::chrono::steady_clock::now();
    for (const char* key : {"left", "top", "right", "bottom"})
        EXPECT_FALSE(WritePrivateProfileString("kestrova", key, "2", "test.ini")) << key;
    // One wait is five seconds; four of them would be twenty.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(12));
    EXPECT_EQ(ReadFileBytes(file), before);
    ::close(holder);
    // Closing the descriptor released the lock, and the next write succeeds at once: the earlier
    // timeout does not go on refusing writes.
    EXPECT_TRUE(WritePrivateProfileString("kestrova", "left", "3", "test.ini"));
    EXPECT_EQ(Read("kestrova", "left", ""), "3");
}

TEST_F(ProfileFiles, PathWithSlashIsUsedAsGiven) {
    std::string path = temp.File("elsewhere.ini");
    ASSERT_TRUE(WritePrivateProfileString("s", "k", "v", path.c_str()));
    EXPECT_EQ(ReadFileBytes(path), "[s]\nk=v\n");
    // A name containing a slash bypasses the settings directory, which therefore stays empty.
    EXPECT_TRUE(DirectoryEntries().empty());
}

}  // namespace
