// The launcher's directory strings: Win16 form, never a trailing backslash, the root empty.
#include <gtest/gtest.h>

#include "launcher/briska.h"
#include "platform/files.h"

TEST(LauncherPaths, DirectoryOfDropsTheNameAndEveryTrailingBackslash) {
    struct Case {
        const char* path;
        const char* expected;
    } cases[] = {
        {"/opt/kestrova/setup", "\\opt\\kestrova"},
        {"/setup", ""},
        {"\\tmp\\\\\\tst1234.TMP", "\\tmp"},
        {"setup", ""},
    };
    for (const Case& c : cases) {
        std::array<char, PATH_CAPACITY> dir;
        directoryOf(c.path, dir);
        EXPECT_STREQ(dir.data(), c.expected) << c.path;
    }
}

TEST(LauncherPaths, SplitPathGivesBaseNameAndExtensionAsStored) {
    char drive[_MAX_DRIVE], dir[_MAX_DIR], base[_MAX_FNAME], ext[_MAX_EXT];
    _splitpath("/tmp/x.y/_veldor.inf", drive, dir, base, ext);
    EXPECT_STREQ(drive, "");
    EXPECT_STREQ(dir, "\\tmp\\x.y\\");
    EXPECT_STREQ(base, "_veldor");
    EXPECT_STREQ(ext, ".inf");
    _splitpath("_VELDOR", nullptr, nullptr, base, ext);
    EXPECT_STREQ(base, "_VELDOR");
    EXPECT_STREQ(ext, "");
}
