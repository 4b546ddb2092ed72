// As a new user would: run dist/setup headless with a fresh home; Kestrova is installed under
// ~/.local and starts, and the temporary directory keeps nothing of the launcher.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/bitmap_file.h"
#include "platform/lz/szdd.h"
#include "tests/support/blocked_in_poll.h"

namespace fs = std::filesystem;

namespace {
std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

fs::path MakeTempDir(const char* prefix) {
    std::string pattern = (fs::temp_directory_path() / (std::string(prefix) + "XXXXXX")).string();
    return mkdtemp(pattern.data());
}

// Starts `program` with a clean environment of a new user (a home, a temporary directory and a
// runtime directory of their own, PATH `searchPath`), under a test driver script when one is
// given; standard error goes to `errors`.
pid_t Start(const fs::path& program, const fs::path& home, const fs::path& tmp, const fs::path& errors,
            const fs::path& driverScript = {}, const std::string& searchPath = "/usr/bin:/bin",
            std::vector<std::string> arguments = {}) {
    pid_t pid = fork();
    if (pid == 0) {
        int null = open("/dev/null", O_RDWR);
        int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(null, 0);
        dup2(null, 1);
        dup2(err, 2);
        std::string homeVar = "HOME=" + home.string();
        std::string tmpVar = "TMPDIR=" + tmp.string();
        std::string runtimeVar = "XDG_RUNTIME_DIR=" + (home / ".runtime").string();
        std::string pathVar = "PATH=" + searchPath;
        std::string driverVar = "KESTROVA_DRIVER_SCRIPT=" + driverScript.string();
        char* env[] = {homeVar.data(),
                       tmpVar.data(),
                       runtimeVar.data(),
                       pathVar.data(),
                       const_cast<char*>("KESTROVA_BACKEND=headless"),
                       const_cast<char*>("MESA_SHADER_CACHE_DISABLE=true"),
                       driverScript.empty() ? nullptr : driverVar.data(),
                       nullptr};
        chdir(home.c_str());
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        execve(program.c_str(), argv.data(), env);
        _exit(127);
    }
    return pid;
}

std::uint32_t Le32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

bool IsSzdd(const std::string& bytes, std::size_t at = 0) {
    return bytes.compare(at, 8, std::string("SZDD\x88\xF0\x27\x33", 8)) == 0;
}

int Wait(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
}  // namespace

TEST(DistBuild, SetupIsOneFileWhosePackageCarriesKestrovaAndAManifestThatB3sumAccepts) {
    std::string setup = Read(fs::path(DIST_DIR) / "setup");
    ASSERT_GT(setup.size(), 14u);
    std::string trailer = setup.substr(setup.size() - 14);
    EXPECT_EQ(trailer.substr(0, 8), std::string("VELDORA\0", 8));
    std::size_t at = Le32(trailer, 8);
    int count = static_cast<unsigned char>(trailer[12]) | static_cast<unsigned char>(trailer[13]) << 8;
    // Every record as stored, and the program image as the launcher writes it ("Setup.bin").
    fs::path stored = MakeTempDir("distrecords");
    std::ofstream(stored / "Setup.bin", std::ios::binary) << setup.substr(0, at);
    std::vector<std::string> names;
    std::string banner;
    for (int i = 0; i < count && at + 44 <= setup.size(); ++i) {
        EXPECT_EQ(setup.substr(at, 4), "FILE");
        names.push_back(setup.substr(at + 12, 32).c_str());
        std::string data = setup.substr(at + 44, Le32(setup, at + 4));
        if (names.back() != "MANIFEST.B3") {
            EXPECT_TRUE(IsSzdd(data)) << names.back();
        }
        if (names.back() == "_VELDOR.BMP") banner = data;
        std::ofstream(stored / names.back(), std::ios::binary) << data;
        at += 44 + data.size();
    }
    EXPECT_EQ(at, setup.size() - 14);  // the records end where the trailer begins
    ASSERT_GE(names.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 5),
              (std::vector<std::string>{"MANIFEST.B3", "_VELDOR.EXE", "_VELDOR.BMP", "_VELDOR.TXT",
                                        "_VELDOR.INF"}));
    for (const char* name : {"kestrova_", "kestrova.html_", "kestrova.desktop_", "kestrova-32x32.png_",
                             "kestrova-scalable.svg_", "kestrova.1_", "briska.1_", "kestrova.metainfo.xml_"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    // What a user can check by hand; b3sum is a test dependency (tools/bootstrap).
    if (std::system("b3sum --version >/dev/null 2>&1") == 0) {
        std::string check = "cd '" + stored.string() + "' && b3sum --check --quiet MANIFEST.B3";
        EXPECT_EQ(std::system(check.c_str()), 0);
    }
    EXPECT_EQ(std::count(names.begin(), names.end(), std::string("MANIFEST.B3")), 1);
    std::string manifest = Read(stored / "MANIFEST.B3");
    EXPECT_EQ(static_cast<std::size_t>(std::count(manifest.begin(), manifest.end(), '\n')), names.size());
    fs::remove_all(stored);

    // The engine can show the banner it is given.
    platform::MemorySource source(reinterpret_cast<const std::uint8_t*>(banner.data()), banner.size());
    platform::MemorySink expanded;
    ASSERT_GT(platform::lz::ExpandOrCopy(source, expanded), 0);
    DecodedBitmap bitmap;
    ASSERT_TRUE(DecodeBitmapFile(expanded.bytes.data(), expanded.bytes.size(), &bitmap));
    EXPECT_EQ(bitmap.width, 241);
    EXPECT_EQ(bitmap.height, 121);

    std::vector<std::string> shipped;
    for (const auto& e : fs::directory_iterator(DIST_DIR)) shipped.push_back(e.path().filename().string());
    EXPECT_EQ(shipped, std::vector<std::string>{"setup"});
}

TEST(DistInstall, SetupCopiedAloneInstallsAWorkingKestrovaUnderDotLocalAndLeavesTheTempDirEmpty) {
    fs::path home = MakeTempDir("newuser");
    fs::create_directory(home / ".runtime");
    fs::permissions(home / ".runtime", fs::perms::owner_all);
    fs::path tmp = MakeTempDir("newusertmp");
    fs::path errors = tmp.parent_path() / (tmp.filename().string() + ".stderr");
    fs::path alone = MakeTempDir("downloads");
    fs::copy_file(fs::path(DIST_DIR) / "setup", alone / "setup");

    EXPECT_EQ(Wait(Start(alone / "setup", home, tmp, errors)), 0);
    fs::remove_all(alone);
    fs::path local = home / ".local";
    std::string installed = "Kestrova Setup: Kestrova has been installed in " + local.string() + ".\n";
    // ~/.local/bin is not on this PATH, and the setup says so with the line to add.
    std::string bin = (local / "bin").string();
    EXPECT_EQ(Read(errors),
              installed + bin + " is not on your PATH, so a shell does not find kestrova by name. " +
                  "Add this line to ~/.profile and log in again:\n    export PATH=\"" + bin + ":$PATH\"\n");
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(tmp)) left.push_back(e.path().filename().string());
    EXPECT_TRUE(left.empty()) << left.front();

    for (const char* installed :
         {"bin/kestrova", "share/doc/kestrova/kestrova.html", "share/doc/kestrova/licences.txt",
          "share/applications/kestrova.desktop", "share/man/man1/kestrova.1", "share/man/man1/briska.1",
          "share/metainfo/org.example.Kestrova.metainfo.xml",
          "share/icons/hicolor/scalable/apps/kestrova.svg"}) {
        EXPECT_TRUE(fs::is_regular_file(local / installed)) << installed;
    }
    for (int size : {16, 32, 48, 64, 128, 256}) {
        std::string png = Read(local / "share/icons/hicolor" /
                               (std::to_string(size) + "x" + std::to_string(size)) / "apps/kestrova.png");
        ASSERT_GE(png.size(), 24u) << size;
        EXPECT_EQ(png.substr(1, 3), "PNG");
        EXPECT_EQ(static_cast<unsigned char>(png[18]) * 256 + static_cast<unsigned char>(png[19]),
                  size);  // width
    }
    EXPECT_EQ(Read(local / "share/man/man1/kestrova.1"), Read(fs::path(SOURCE_DIR) / "docs/man/kestrova.1"));
    // The menu entry starts the program by its full path, whatever PATH holds, with the icon's name.
    fs::path entryPath = local / "share/applications/kestrova.desktop";
    std::string entry = Read(entryPath);
    EXPECT_EQ(entry.rfind("[Desktop Entry]\n", 0), 0u);
    EXPECT_NE(entry.find("\nExec=" + bin + "/kestrova\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nTryExec=" + bin + "/kestrova\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nIcon=kestrova\n"), std::string::npos);
    std::string validate = "desktop-file-validate '" + entryPath.string() + "' >&2";
    EXPECT_EQ(std::system(validate.c_str()), 0);

    // Installed again with the folder on PATH, the setup says nothing more.
    EXPECT_EQ(Wait(Start(fs::path(DIST_DIR) / "setup", home, tmp, errors, {}, "/usr/bin:" + bin + ":/bin")),
              0);
    EXPECT_EQ(Read(errors), installed);

    // Kestrova starts and runs until it is asked to end (SIGTERM closes its window).
    pid_t kestrova = Start(local / "bin" / "kestrova", home, tmp, errors);
    // Up once its event loop waits for something to do.
    EXPECT_TRUE(testsupport::WaitUntilBlockedInPoll(kestrova)) << Read(errors);
    int status = 0;
    EXPECT_EQ(waitpid(kestrova, &status, WNOHANG), 0) << "kestrova ended at once: " << Read(errors);
    kill(kestrova, SIGTERM);
    Wait(kestrova);

    // The installed program finds its help pages beside it, not those of the build tree.
    fs::path script = home / "help.txt";
    std::ofstream(script) << "menu 901\nmenu 905\nquit\n";
    EXPECT_EQ(Wait(Start(local / "bin" / "kestrova", home, tmp, errors, script)), 0);
    fs::path pages = local / "share" / "doc" / "kestrova";
    EXPECT_EQ(Read(errors), "WinHelp: " + (pages / "kestrova.html").string() + "#index\n" +
                                "WinHelp: " + (pages / "winhelp.html").string() + "\n");

    // The uninstaller stays as kestrova-setup, with a menu entry that starts it by its full path.
    fs::path uninstaller = local / "bin" / "kestrova-setup";
    EXPECT_NE(Read(local / "share/applications/kestrova-uninstall.desktop")
                  .find("\nExec=" + uninstaller.string() + " --uninstall\n"),
              std::string::npos);
    // It removes exactly what was installed: the settings and a file of the user's stay.
    fs::create_directories(home / ".config" / "kestrova");
    std::ofstream(home / ".config" / "kestrova" / "kestrova.ini") << "[Window]\n";
    std::ofstream(pages / "my notes.txt") << "mine";
    // Installed files that became symbolic links: the links go, whatever they point at stays.
    std::ofstream(home / "mine.html") << "mine";
    fs::remove(pages / "kestrova.html");
    fs::create_symlink(home / "gone.html", pages / "kestrova.html");
    fs::remove(pages / "winhelp.html");
    fs::create_symlink(home / "mine.html", pages / "winhelp.html");
    EXPECT_TRUE(fs::exists(home / ".local/share/kestrova/installed-files"));
    EXPECT_EQ(Wait(Start(uninstaller, home, tmp, errors, {}, "/usr/bin:/bin", {"--uninstall"})), 0);
    // Under the sanitizers their symbolizer cannot read the program that has just removed itself.
    std::string said = Read(errors);
    if (std::string::size_type at = said.find("LLVMSymbolizer: "); at != std::string::npos)
        said.erase(at, said.find('\n', at) + 1 - at);
    EXPECT_EQ(said,
              "Kestrova Uninstaller: Are you sure you want to remove Kestrova from your system?\n"
              "Kestrova Uninstaller: Uninstall complete!\n");
    std::vector<std::string> remaining;
    for (const auto& e : fs::recursive_directory_iterator(local))
        if (!e.is_directory()) remaining.push_back(fs::relative(e.path(), local).string());
    EXPECT_EQ(remaining, std::vector<std::string>{"share/doc/kestrova/my notes.txt"});
    EXPECT_FALSE(fs::exists(local / "bin"));
    EXPECT_EQ(Read(home / "mine.html"), "mine");
    EXPECT_EQ(Read(home / ".config" / "kestrova" / "kestrova.ini"), "[Window]\n");
    // Once done, there is nothing left to uninstall.
    EXPECT_EQ(
        Wait(Start(fs::path(DIST_DIR) / "setup", home, tmp, errors, {}, "/usr/bin:/bin", {"--uninstall"})),
        1);
    EXPECT_EQ(Read(errors), "Error: This program is missing required information.\n");

    fs::remove_all(home);
    fs::remove_all(tmp);
    fs::remove(errors);
}
