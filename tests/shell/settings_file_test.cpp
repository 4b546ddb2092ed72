// The settings file as the real program meets it on a desktop: protected by the user, a link
// kept by a dotfile manager, not a settings file at all, shared by two running programs.
#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <set>
#include <string>

#include "tests/support/kestrova_runner.h"

namespace kestrovatest {
namespace {

// "30abc" reads as 30 and is written back as "30": every run that can write changes the file.
const std::string STORED =
    "[kestrova]\r\nleft=30abc\r\ntop=30\r\nright=200\r\nbottom=150\r\nhistory=1\r\n; kept by hand\r\n";

std::string ConfigDirectory(const Kestrova& kestrova) {
    return kestrova.dir().File("kestrova");
}

std::string SettingsPath(const Kestrova& kestrova) {
    return ConfigDirectory(kestrova) + "/kestrova.ini";
}

// A directory that cannot be opened gives an empty set, the same as an empty one. Callers compare
// with the full expected set, so a stray temporary file and a missing settings file both fail.
std::set<std::string> Entries(const std::string& directory) {
    std::set<std::string> names;
    if (DIR* d = opendir(directory.c_str())) {
        while (dirent* e = readdir(d)) names.insert(e->d_name);
        closedir(d);
    }
    names.erase(".");
    names.erase("..");
    return names;
}

// The two cases block different ways of saving. With the read-only file the directory still allows
// a replacement to be renamed over it; with the read-only directory the file itself could be
// written in place. Neither may happen.
TEST(SettingsFile, AFileTheUserCannotWriteIsLeftByteForByte) {
    struct Case {
        const char* name;
        mode_t fileMode, directoryMode;
    } cases[] = {{"read-only file", 0444, 0700}, {"read-only directory", 0600, 0500}};
    for (const Case& c : cases) {
        Kestrova kestrova;
        // Permission bits do not hold back root, so under a root test run the modes below would
        // mean nothing without this.
        kestrova.RunAsNobody();
        kestrova.WriteSettings(STORED);
        // The modes close the directory to everyone but its owner, so the user the program runs as
        // must own it and the file to read the settings at all.
        Kestrova::Chown(ConfigDirectory(kestrova));
        Kestrova::Chown(SettingsPath(kestrova));
        chmod(SettingsPath(kestrova).c_str(), c.fileMode);
        chmod(ConfigDirectory(kestrova).c_str(), c.directoryMode);
        // The left value 30abc counts as 30 dialog units, and 30 * 8 / 4 gives the 60 pixels
        // expected below; the default position would give 40.
        RunResult run = kestrova.Run({}, "dump start\nquit\n");
        EXPECT_EQ(run.exitCode, 0) << c.name << run.errors;
        // The values were read all the same.
        EXPECT_EQ(MainWindowOf(kestrova.Dump("start"))["rect"][0].Int(), 60) << c.name;
        EXPECT_EQ(testsupport::ReadFileBytes(SettingsPath(kestrova)), STORED) << c.name;
        EXPECT_EQ(Entries(ConfigDirectory(kestrova)), std::set<std::string>{"kestrova.ini"}) << c.name;
    }
}

// Saving by renaming a new file over the path would replace the link with a regular file and leave
// the target stale. The test therefore checks the link and its target separately.
TEST(SettingsFile, ALinkStaysALinkAndTheWriteGoesToItsTarget) {
    Kestrova kestrova;
    const std::string dotfiles = kestrova.dir().File("dotfiles");
    mkdir(dotfiles.c_str(), 0700);
    testsupport::WriteFileBytes(dotfiles + "/kestrova.ini", STORED);
    mkdir(ConfigDirectory(kestrova).c_str(), 0700);
    // A relative target is resolved from the directory that holds the link, so it climbs out of
    // the kestrova directory to reach its sibling dotfiles.
    ASSERT_EQ(symlink("../dotfiles/kestrova.ini", SettingsPath(kestrova).c_str()), 0);
    RunResult run = kestrova.Run({}, "quit\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    struct stat st;
    // lstat looks at the link itself; stat would follow it and report the regular file behind it.
    ASSERT_EQ(lstat(SettingsPath(kestrova).c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    std::string target = testsupport::ReadFileBytes(dotfiles + "/kestrova.ini");
    // The stored 30abc turning into 30 proves that the write took place.
    EXPECT_NE(target.find("left=30\r\n"), std::string::npos) << target;
    EXPECT_NE(target.find("; kept by hand\r\n"), std::string::npos) << target;
    EXPECT_EQ(Entries(dotfiles), std::set<std::string>{"kestrova.ini"});
    EXPECT_EQ(Entries(ConfigDirectory(kestrova)), std::set<std::string>{"kestrova.ini"});
}

// A FIFO would block the start, a device would be read without end, a huge file whole: the
// program starts on its defaults at once, answers SIGTERM and never writes the file.
TEST(SettingsFile, NoSettingsFileAtAllIsNeitherReadNorWritten) {
    // make puts the obstacle at the settings path before the start, and unchanged checks after the
    // exit that it is still the same kind of thing or holds the same bytes.
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        std::function<bool(const std::string&)> unchanged;
    };
    // The file begins with valid settings, so a program that read just its start would open at 60
    // pixels instead of the default 40. The long run of semicolons forms one comment line.
    const std::string huge = STORED + std::string(5 * 1024 * 1024, ';') + "\r\n";
    auto isFifo = [](const std::string& path) {
        struct stat st;
        return lstat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
    };
    auto linksToZero = [](const std::string& path) {
        // readlink adds no terminating zero, so the buffer is zeroed and its last byte is kept out
        // of the call.
        char target[64] = {};
        return readlink(path.c_str(), target, sizeof target - 1) > 0 && std::string(target) == "/dev/zero";
    };
    const Case cases[] = {
        {"FIFO", [](const std::string& path) { mkfifo(path.c_str(), 0600); }, isFifo},
        {"link to /dev/zero", [](const std::string& path) { symlink("/dev/zero", path.c_str()); },
         linksToZero},
        {"file above 4 MiB", [&](const std::string& path) { testsupport::WriteFileBytes(path, huge); },
         [&](const std::string& path) { return testsupport::ReadFileBytes(path) == huge; }},
    };
    for (const Case& c : cases) {
        Kestrova kestrova;
        mkdir(ConfigDirectory(kestrova).c_str(), 0700);
        c.make(SettingsPath(kestrova));
        // The script has no quit: the program must still be running when the signal arrives.
        pid_t pid = kestrova.Start({}, "dump started\n");
        bool started = kestrova.WaitForDump("started");
        EXPECT_TRUE(started) << c.name;
        // Sent even when the dump never came, so that a blocked program is not left running. The
        // exit code 0 below requires the program to handle the signal, not be killed by it.
        kill(pid, SIGTERM);
        RunResult run = kestrova.Finish(pid, 20);
        EXPECT_EQ(run.exitCode, 0) << c.name << run.errors;
        // The defaults: 20 dialog units of 8 / 4 pixels.
        if (started) {
            EXPECT_EQ(MainWindowOf(kestrova.Dump("started"))["rect"][0].Int(), 40) << c.name;
        }
        EXPECT_TRUE(c.unchanged(SettingsPath(kestrova))) << c.name;
        EXPECT_EQ(Entries(ConfigDirectory(kestrova)), std::set<std::string>{"kestrova.ini"}) << c.name;
    }
}

// Two programs (two desktops, a headless run beside a window) adding to one address book.
TEST(SettingsFile, TwoProgramsSharingTheFileLoseNoUpdate) {
    constexpr int ADDS = 60;
    auto script = [](const std::string& prefix) {
        std::string text = "key F12\nwait-window Finger Address Book\n";
        for (int i = 0; i < ADDS; ++i) {
            text += "click 2004\nkey End\n";
            // Empties the field of the previous entry before typing. The longest host typed, such
            // as one59, has five characters, so eight are enough.
            for (int b = 0; b < 8; ++b) text += "key Backspace\n";
            text += "type " + prefix + std::to_string(i) + "\nclick 3001\n";
        }
        return text + "click 2\nwait-closed Finger Address Book\nquit\n";
    };
    Kestrova first, second;
    // Must come before Start, since a process takes its environment when it is launched. Both
    // programs then use the kestrova.ini in the first one's directory, which is why the results
    // are read through first.
    second.SetEnvironment("XDG_CONFIG_HOME", first.dir().path());
    pid_t a = first.Start({}, script("one"));
    // Started before the first is waited for, so that the two runs overlap.
    pid_t b = second.Start({}, script("two"));
    RunResult runA = first.Finish(a, 120), runB = second.Finish(b, 120);
    ASSERT_EQ(runA.exitCode, 0) << runA.errors;
    ASSERT_EQ(runB.exitCode, 0) << runB.errors;
    EXPECT_EQ(first.SettingValue("__AddBk__", "count"), std::to_string(2 * ADDS));
    std::set<std::string> stored, expected;
    for (int i = 0; i < 2 * ADDS; ++i)
        stored.insert(first.SettingValue("__AddBk__", "host" + std::to_string(i)));
    for (int i = 0; i < ADDS; ++i) {
        expected.insert("one" + std::to_string(i));
        expected.insert("two" + std::to_string(i));
    }
    // The count alone would miss an entry stored twice in place of a lost one. Sets show that, and
    // ignore the order, which depends on how the runs interleave.
    EXPECT_EQ(stored, expected);
}

// Taken as part of the first line, the mark would hide the [kestrova] header: the window would
// open at the default 40 and saving would add a second section.
TEST(SettingsFile, AByteOrderMarkIsKeptAndHidesNoSection) {
    Kestrova kestrova;
    kestrova.WriteSettings("\xEF\xBB\xBF" + STORED);
    RunResult run = kestrova.Run({}, "dump start\nquit\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(MainWindowOf(kestrova.Dump("start"))["rect"][0].Int(), 60);
    std::string after = kestrova.Settings();
    // rfind with position 0 can match only at the very start, so this tests a prefix.
    EXPECT_EQ(after.rfind("\xEF\xBB\xBF[kestrova]\r\nleft=30\r\n", 0), 0u) << after;
    // The first and last occurrence being the same means there is exactly one header.
    EXPECT_EQ(after.find("[kestrova]"), after.rfind("[kestrova]")) << after;
}

}  // namespace
}  // namespace kestrovatest
