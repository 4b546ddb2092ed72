/*
 * Checks where the settings directory lies and that the first write creates it. HOME points to a
 * temporary directory during each test, so the fallback path can be checked without touching the
 * user's own settings.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include "platform/profile.h"
#include "platform/program.h"
#include "tests/support/temp_directory.h"

namespace {

class SettingsDirectoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* home = ::getenv("HOME")) savedHome = home;
        ::setenv("HOME", temp.path().c_str(), 1);
        // Flushes the cache, since HOME has just changed underneath it.
        WritePrivateProfileString(nullptr, nullptr, nullptr, nullptr);
    }
    void TearDown() override {
        ::unsetenv("XDG_CONFIG_HOME");
        ::setenv("HOME", savedHome.c_str(), 1);
    }
    testsupport::TempDirectory temp;
    std::string savedHome;
};

TEST_F(SettingsDirectoryTest, ComesFromXdgConfigHomeElseHome) {
    ::setenv("XDG_CONFIG_HOME", "/somewhere/config/", 1);
    // The slash at the end of the variable is not doubled in the result.
    EXPECT_STREQ(platform::SettingsDirectory(), "/somewhere/config/kestrova");
    ::setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
    // The XDG rules accept only absolute paths, so a relative one is treated as if the variable
    // were unset.
    EXPECT_EQ(platform::SettingsDirectory(), temp.path() + "/.config/kestrova");
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(platform::SettingsDirectory(), temp.path() + "/.config/kestrova");
}

TEST_F(SettingsDirectoryTest, FirstWriteCreatesItPrivate) {
    ::unsetenv("XDG_CONFIG_HOME");
    ASSERT_TRUE(WritePrivateProfileString("kestrova", "left", "20", "kestrova.ini"));
    std::string dir = temp.path() + "/.config/kestrova";
    struct stat st;
    ASSERT_EQ(::stat(dir.c_str(), &st), 0);
    // The directory is open to its owner alone. Its parent .config did not exist either, so the
    // write had to create both levels.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(testsupport::ReadFileBytes(dir + "/kestrova.ini"), "[kestrova]\nleft=20\n");
}

}  // namespace
