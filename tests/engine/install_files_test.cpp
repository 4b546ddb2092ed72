// Installing the script's files: SZDD members expand, plain files copy, programs become runnable.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/engine.h"
#include "tests/support/temp_directory.h"

namespace fs = std::filesystem;

namespace {
// Calls InstallFiles directly, without the engine program, on a source and a target directory
// inside a temporary one. The Ship helper prepares compressed sources with the real mscompress
// program, and the tests then compare the installed files, their permissions and the directory
// contents with what was shipped. InstallFiles returns an empty string on success and the source
// name of the failing file otherwise, and the last test checks that such a failure leaves the
// target as it was.
std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Sorted because a directory iterator gives names in no particular order, which would make
// comparisons with a fixed list unreliable.
std::vector<std::string> Listing(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class Install : public ::testing::Test {
protected:
    // Only the source directory is created; a test that needs something in the target beforehand
    // makes it itself.
    void SetUp() override {
        source = root / "dist";
        target = root / "home" / ".local";
        fs::create_directories(source);
    }
    // Writes `name` into the source directory, compressed by mscompress as `name`_.
    void Ship(const std::string& name, const std::string& content) {
        // The unnamed stream is closed at the end of the statement, so mscompress sees the whole
        // content.
        std::ofstream(source / name, std::ios::binary) << content;
        std::string command = std::string(MSCOMPRESS_PROGRAM) + " '" + (source / name).string() + "'";
        // A failed ASSERT leaves only this helper; the calling test goes on and fails later as
        // well.
        ASSERT_EQ(std::system(command.c_str()), 0);
        // With the plain file gone, only the compressed one can satisfy the script.
        fs::remove(source / name);
    }

    testsupport::TempDirectory temp;
    // Built from `temp`, so the order of these two members matters.
    fs::path root = temp.path();
    fs::path source, target;
};
}  // namespace

TEST_F(Install, FilesExpandIntoTheTargetAndProgramsCanRun) {
    std::string program = "#!/bin/sh\necho installed program ran\n";
    // The run of 500 equal letters gives the compressor something to shorten, so expansion has to
    // rebuild repeated data.
    std::string page = "<html><body>" + std::string(500, 'h') + "</body></html>\n";
    Ship("kestrova", program);
    Ship("kestrova.html", page);
    std::ofstream(source / "plain.desktop") << "[Desktop Entry]\nName=Kestrova\n";
    fs::create_directories(target / "bin");
    // An older file stands at the destination, so the install has to replace it, not merely create
    // it.
    std::ofstream(target / "bin" / "kestrova") << "an older version";

    SetupScript script;
    script.files = {{"kestrova_", "bin/kestrova", true},
                    {"kestrova.html_", "share/doc/kestrova/kestrova.html", false},
                    {"plain.desktop", "share/applications/kestrova.desktop", false}};
    EXPECT_EQ(InstallFiles(script, source.string(), target.string()), "");
    EXPECT_EQ(Read(target / "bin" / "kestrova"), program);
    EXPECT_EQ(Read(target / "share" / "doc" / "kestrova" / "kestrova.html"), page);
    EXPECT_EQ(Read(target / "share" / "applications" / "kestrova.desktop"),
              "[Desktop Entry]\nName=Kestrova\n");
    EXPECT_NE(fs::status(target / "bin" / "kestrova").permissions() & fs::perms::owner_exec, fs::perms::none);
    EXPECT_EQ(fs::status(target / "share" / "doc" / "kestrova" / "kestrova.html").permissions() &
                  fs::perms::owner_exec,
              fs::perms::none);
    // Running the file shows that it is whole and executable, beyond what the permission bits say.
    std::string run = (target / "bin" / "kestrova").string() + " >/dev/null";
    EXPECT_EQ(std::system(run.c_str()), 0);
}

TEST_F(Install, TheDesktopEntryIsExpandedAndNamesTheInstalledProgram) {
    Ship("kestrova", "#!/bin/sh\n");
    Ship("kestrova.desktop", "[Desktop Entry]\nName=Kestrova\nExec=kestrova\nTryExec=kestrova\n");
    SetupScript script;
    script.files = {{"kestrova_", "bin/kestrova", true},
                    {"kestrova.desktop_", "share/applications/kestrova.desktop", false, true}};
    EXPECT_EQ(InstallFiles(script, source.string(), target.string()), "");
    std::string program = (target / "bin" / "kestrova").string();
    EXPECT_EQ(Read(target / "share" / "applications" / "kestrova.desktop"),
              "[Desktop Entry]\nName=Kestrova\nExec=" + program + "\nTryExec=" + program + "\n");
    EXPECT_FALSE(fs::exists(target / "share" / "applications" / "kestrova.desktop.part"));
}

TEST_F(Install, AFailureHalfwayTakesBackEverythingTheRunWroteAndKeepsTheEarlierVersion) {
    Ship("first.txt", std::string(100, 'f'));
    Ship("kestrova", std::string(100, 'k'));
    fs::create_directories(target / "bin");
    std::ofstream(target / "bin" / "kestrova") << "an older version";
    SetupScript script;
    // The first two files can be installed and the third has no source, so the failure comes after
    // real work. The fourth has no source either, yet the result must name missing_, the earlier
    // of the two.
    script.files = {{"first.txt_", "share/doc/first.txt", false},
                    {"kestrova_", "bin/kestrova", true},
                    {"missing_", "share/missing", false},
                    {"never.txt_", "share/never.txt", false}};
    EXPECT_EQ(InstallFiles(script, source.string(), target.string()), "missing_");
    EXPECT_FALSE(fs::exists(target / "share"));  // made by this run, and taken back
    // bin stays because it was there before the run, while share was new.
    EXPECT_EQ(Listing(target), std::vector<std::string>{"bin"});
    EXPECT_EQ(Listing(target / "bin"), std::vector<std::string>{"kestrova"});
    // The new version was listed ahead of the failing file, so the old content has to survive or
    // be put back.
    EXPECT_EQ(Read(target / "bin" / "kestrova"), "an older version");
}
