// The engine program run headless, as the launcher runs it: it installs to the default target.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {
std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs the engine copied into `engineDir` with one argument; returns its standard error.
std::string RunEngine(const fs::path& engineDir, const std::string& argument, const fs::path& home, int* exitCode) {
    fs::copy_file(VELDOR_PROGRAM, engineDir / "VELDOR.EXE", fs::copy_options::overwrite_existing);
    fs::path errors = engineDir.parent_path() / "engine-stderr.txt";
    std::string command = "cd / && HOME='" + home.string() + "' KESTROVA_BACKEND=headless '" +
                          (engineDir / "VELDOR.EXE").string() + "' '" + argument + "' 2>'" + errors.string() + "'";
    int status = std::system(command.c_str());
    *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return Read(errors);
}

class EngineProgram : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "engineXXXXXX").string();
        root = mkdtemp(pattern.data());
        for (const fs::path& d : {root / "unpack", root / "dist", root / "home"}) fs::create_directories(d);
    }
    void TearDown() override { fs::remove_all(root); }
    fs::path root;
};
}  // namespace

TEST_F(EngineProgram, HeadlessItInstallsToTheDefaultTargetAndReportsIt) {
    std::ofstream(root / "unpack" / "VELDOR.INF") << "[Setup]\r\nProduct=Kestrova\r\nTarget=~/.local\r\n[Files]\r\n"
                                                      "tool=bin/tool,program\r\n";
    std::ofstream(root / "unpack" / "VELDOR.TXT") << "readme\n";
    std::ofstream(root / "dist" / "tool") << "#!/bin/sh\nexit 0\n";
    int exitCode = -1;
    // The launcher hands the directory in Win16 form.
    std::string dist = (root / "dist").string();
    for (char& c : dist) c = c == '/' ? '\\' : c;
    std::string errors = RunEngine(root / "unpack", dist, root / "home", &exitCode);
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(errors, "Kestrova Setup: Kestrova has been installed in " + (root / "home" / ".local").string() + ".\n");
    EXPECT_EQ(Read(root / "home" / ".local" / "bin" / "tool"), "#!/bin/sh\nexit 0\n");
}

TEST_F(EngineProgram, MissingScriptOrFileIsReportedAndNothingIsWrittenOutsideTheTarget) {
    int exitCode = -1;
    EXPECT_EQ(RunEngine(root / "unpack", (root / "dist").string(), root / "home", &exitCode),
              "Setup: This program is missing required information.\n");

    std::ofstream(root / "unpack" / "VELDOR.INF") << "[Setup]\nProduct=Kestrova\nTarget=~/.local\n[Files]\nescape=../../escape\n";
    std::ofstream(root / "dist" / "escape") << "x";
    EXPECT_EQ(RunEngine(root / "unpack", (root / "dist").string(), root / "home", &exitCode),
              "Setup: This program is missing required information.\n");
    EXPECT_FALSE(fs::exists(root / "escape"));

    std::ofstream(root / "unpack" / "VELDOR.INF") << "[Setup]\nProduct=Kestrova\nTarget=~/.local\n[Files]\ngone=bin/gone\n";
    EXPECT_EQ(RunEngine(root / "unpack", (root / "dist").string(), root / "home", &exitCode),
              "Kestrova Setup: Could not install gone.\n");
    EXPECT_EQ(exitCode, 0);
}
