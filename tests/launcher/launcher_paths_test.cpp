// The launcher's directory strings: POSIX paths, never a trailing '/', the root "/", and a '\' a
// character of a name.
#include <gtest/gtest.h>

#include "launcher/briska.h"
#include "platform/files.h"

// The slash that ends the directory goes with the name, and further slashes before it go too:
// "/tmp///setup" gives "/tmp". Only the root keeps its own.
TEST(LauncherPaths, DirectoryOfDropsTheNameAndEveryTrailingSlash) {
    struct Case {
        const char* path;
        const char* expected;
    } cases[] = {
        {"/opt/kestrova/setup", "/opt/kestrova"},
        {"/setup", "/"},
        {"/tmp///setup", "/tmp"},
        {"/home/a b/dl\\x/setup", "/home/a b/dl\\x"},
    };
    for (const Case& c : cases) EXPECT_EQ(directoryOf(c.path), c.expected) << c.path;
}

TEST(LauncherPaths, SplitPathGivesBaseNameAndExtensionAsStored) {
    char drive[_MAX_DRIVE], dir[_MAX_DIR], base[_MAX_FNAME], ext[_MAX_EXT];
    _splitpath("/tmp/x.y/_veldor.inf", drive, dir, base, ext);
    EXPECT_STREQ(drive, "");
    // The directory part comes back with backslashes, and the dot in "x.y" is not taken for an
    // extension.
    EXPECT_STREQ(dir, "\\tmp\\x.y\\");
    EXPECT_STREQ(base, "_veldor");
    EXPECT_STREQ(ext, ".inf");
    // A null pointer skips that part.
    _splitpath("_VELDOR", nullptr, nullptr, base, ext);
    EXPECT_STREQ(base, "_VELDOR");
    EXPECT_STREQ(ext, "");
}
