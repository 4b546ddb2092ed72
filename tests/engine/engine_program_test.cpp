// The engine program run headless, as the launcher runs it: it installs to the default target.
#include <cairo.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/stopped_under_strace.h"
#include "tests/support/temp_directory.h"

namespace fs = std::filesystem;

namespace {
// Runs the engine as a separate process through the shell and checks its standard error, its exit
// status and the files it leaves. The tests write a setup script into an unpack folder and the
// source files into dist, then pass dist as the engine's one argument, with the home directory
// inside a temporary directory. Most go through RunEngine, which wraps EngineCommand and waits for
// the end. The tests with two setups at once use EngineCommand directly to arrange the processes
// themselves, and the password database test writes its own command because HOME has to be unset
// there.
std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs the engine copied into `engineDir` with one argument and PATH set to `searchPath`;
// returns its standard error.
// The shell command that runs the engine copied into `engineDir`, its standard error to `errors`.
std::string EngineCommand(const fs::path& engineDir, const std::string& argument, const fs::path& home,
                          const fs::path& errors, const std::string& driverScript = "",
                          const std::string& searchPath = "/usr/bin:/bin") {
    // Overwriting lets a test run the engine several times from one folder; without it the second
    // copy would throw.
    fs::copy_file(VELDOR_PROGRAM, engineDir / "VELDOR.EXE", fs::copy_options::overwrite_existing);
    // With no driver script the variable is left out of the command altogether, not set to an
    // empty value.
    std::string driver = driverScript.empty() ? "" : "KESTROVA_DRIVER_SCRIPT='" + driverScript + "' ";
    // Single quotes keep spaces and dollar signs in the paths literal, so no value passed in may
    // contain a single quote itself. Setting XDG_DATA_HOME as well as HOME keeps the caller's own
    // data directory out of the run.
    return "HOME='" + home.string() + "' XDG_DATA_HOME='" + (home / ".local" / "share").string() +
           "' PATH='" + searchPath + "' KESTROVA_BACKEND=headless " + driver + "'" +
           (engineDir / "VELDOR.EXE").string() + "' '" + argument + "' 2>'" + errors.string() + "'";
}

// Runs the engine copied into `engineDir` with one argument and PATH set to `searchPath`;
// returns its standard error.
std::string RunEngine(const fs::path& engineDir, const std::string& argument, const fs::path& home,
                      int* exitCode, const std::string& driverScript = "",
                      const std::string& searchPath = "/usr/bin:/bin") {
    // Lies beside the engine's folder, not in it. The shell truncates it at each run, so the text
    // returned belongs to the latest run only.
    fs::path errors = engineDir.parent_path() / "engine-stderr.txt";
    // Starting in / means the engine cannot come upon its script or the source files through the
    // working directory.
    std::string command =
        "cd / && " + EngineCommand(engineDir, argument, home, errors, driverScript, searchPath);
    // std::system returns a wait status, which has to be decoded before it can be compared with an
    // exit code. The -1 lies outside the range 0 to 255, so it cannot be mistaken for a real one.
    int status = std::system(command.c_str());
    *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return Read(errors);
}

// An 8-bit bitmap of one colour.
std::string SolidBitmap(int width, int height, std::uint32_t rgb) {
    std::string b = "BM";
    // Bitmap fields are little-endian, lowest byte first: 58 is written as 3A 00 00 00.
    auto put32 = [&b](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b += static_cast<char>(v >> (8 * i));
    };
    auto put16 = [&b](unsigned v) {
        b += static_cast<char>(v & 0xFF);
        b += static_cast<char>(v >> 8);
    };
    // Bitmap rows are padded to a multiple of four bytes: a width of 241 gives (241 + 3) & ~3 =
    // 244.
    int stride = (width + 3) & ~3;
    // The file size is left at zero. The pixel data starts at byte 58, after the 14-byte file
    // header, the 40-byte info header and a palette of one 4-byte entry.
    put32(0), put32(0), put32(14 + 40 + 4), put32(40), put32(width), put32(height), put16(1), put16(8);
    // No compression, with image size and resolution left at zero; the 1 is the number of palette
    // entries, without which an 8-bit bitmap would be taken to have 256.
    put32(0), put32(0), put32(0), put32(0), put32(1), put32(0);
    // Palette entries are stored blue, green, red and a spare byte, so 0xC02080 becomes 80 20 C0
    // 00.
    b += static_cast<char>(rgb), b += static_cast<char>(rgb >> 8), b += static_cast<char>(rgb >> 16),
        b += '\0';
    // Each pixel is index 0, the only palette entry, which is what makes the picture one colour.
    b += std::string(static_cast<std::size_t>(stride * height), '\0');
    return b;
}

// Counts the pixels of a PNG file that have exactly the colour `rgb`, given as 0xRRGGBB.
int CountPixels(const fs::path& png, std::uint32_t rgb) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(png.c_str());
    int count = 0;
    // For a missing or damaged file cairo returns an error surface, not null; the count then stays
    // 0, so a test that expects some pixels fails instead of crashing.
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
        unsigned char* data = cairo_image_surface_get_data(s);
        for (int y = 0; y < cairo_image_surface_get_height(s); ++y) {
            // The stride is in bytes, so it is added to the byte pointer before the cast to 32-bit
            // pixels.
            auto* row = reinterpret_cast<std::uint32_t*>(data + y * cairo_image_surface_get_stride(s));
            // The top byte holds alpha or is undefined, depending on the surface format, and is
            // masked off before the comparison.
            for (int x = 0; x < cairo_image_surface_get_width(s); ++x) count += (row[x] & 0xFFFFFF) == rgb;
        }
    }
    cairo_surface_destroy(s);
    return count;
}

class EngineProgram : public ::testing::Test {
protected:
    void SetUp() override {
        for (const fs::path& d : {root / "unpack", root / "dist", root / "home"}) fs::create_directories(d);
    }
    testsupport::TempDirectory temp;
    // Initialised from `temp`, which therefore has to stay declared above it.
    fs::path root = temp.path();
};
}  // namespace

// What the engine adds when the installed bin folder is not on PATH.
std::string PathNote(const fs::path& bin, const std::string& program) {
    // The folder goes between the double quotes as it stands, so this expected text fits only
    // paths without characters that are special there.
    return bin.string() + " is not on your PATH, so a shell does not find " + program +
           " by name. Add this line to ~/.profile and log in again:\n    export PATH=\"" + bin.string() +
           ":$PATH\"";
}

TEST_F(EngineProgram, HeadlessItInstallsToTheDefaultTargetAndReportsIt) {
    std::ofstream(root / "unpack" / "VELDOR.INF")
        << "[Setup]\r\nProduct=Kestrova\r\nTarget=~/.local\r\n[Files]\r\n"
           "tool=bin/tool,program\r\n";
    std::ofstream(root / "unpack" / "VELDOR.TXT") << "readme\n";
    std::ofstream(root / "dist" / "tool") << "#!/bin/sh\nexit 0\n";
    int exitCode = -1;
    std::string errors = RunEngine(root / "unpack", (root / "dist").string(), root / "home", &exitCode);
    EXPECT_EQ(exitCode, 0);
    fs::path local = root / "home" / ".local";
    // The bin folder is not on PATH: the note follows the message as plain lines to copy.
    EXPECT_EQ(errors, "Kestrova Setup: Kestrova has been installed in " + local.string() + ".\n" +
                          PathNote(local / "bin", "tool") + "\n");
    EXPECT_EQ(Read(local / "bin" / "tool"), "#!/bin/sh\nexit 0\n");

    // On PATH, in any spelling of the folder, nothing more is said.
    errors = RunEngine(root / "unpack", (root / "dist").string(), root / "home", &exitCode, "",
                       "/usr/bin:" + (local / "bin").string() + "/:/bin");
    EXPECT_EQ(errors, "Kestrova Setup: Kestrova has been installed in " + local.string() + ".\n");
}

TEST_F(EngineProgram, MissingScriptOrFileIsReportedAndNothingIsWrittenOutsideTheTarget) {
    int exitCode = -1;
    // There is no script yet, so the product is unknown and the message is headed Setup alone.
    EXPECT_EQ(RunEngine(root / "unpack", (root / "dist").string(), root / "home", &exitCode),
              "Setup: This program is missing required information.\n");
    EXPECT_EQ(exitCode, 1);

    // Taken from home/.local, ../../escape would land on `root`/escape, the path checked below.
    std::ofstream(root / "unpack" / "VELDOR.INF")
        << "[Setup]\nProduct=Kestrova\nTarget=~/.local\n[Files]\nescape=../../escape\n";
    // The source file exists, so the refusal has to come from the destination and not from a
    // missing source.
    std::ofstream(root / "dist" / "escape") << "x";
    EXPECT_EQ(RunEngine(root / "unpack", (root / "dist").string(), root / "home", &exitCode),
              "Setup: This program is missing required information.\n");
    EXPECT_FALSE(fs::exists(root / "escape"));

    // This script is valid, so the message can now name the product; only the source file is
    // missing from dist.
    std::ofstream(root / "unpack" / "VELDOR.INF")
        << "[Setup]\nProduct=Kestrova\nTarget=~/.local\n[Files]\ngone=bin/gone\n";
    EXPECT_EQ(RunEngine(root / "unpack", (root / "dist").string(), root / "home", &exitCode),
              "Kestrova Setup: Could not install gone.\n");
    EXPECT_EQ(exitCode, 1);
}

TEST_F(EngineProgram, TwoSetupsAtOnceIntoOneFolderEachInstallEveryFileWholeAndLeaveNoTemporaryFile) {
    // Two launchers, each with its own unpacked engine, install the same files into one target at
    // the same moment. Files of a few MiB keep both runs expanding side by side.
    std::string script = "[Setup]\nProduct=Kestrova\nTarget=~/.local\n[Files]\n";
    std::vector<std::pair<std::string, std::string>> files;
    for (int i = 0; i < 4; ++i) {
        std::string name = "data" + std::to_string(i);
        // Each file is 6 MiB plus its own index in bytes, so no two have the same length.
        std::string bytes(static_cast<std::size_t>(6 << 20) + static_cast<std::size_t>(i), '\0');
        // The pattern repeats every 251 bytes, which does not line up with power-of-two block
        // sizes, and starts at a different value in each file: data2 begins with 2. A block that
        // is misplaced or comes from another file therefore shows up in the comparison.
        for (std::size_t k = 0; k < bytes.size(); ++k)
            bytes[k] = static_cast<char>((k * 31 + static_cast<std::size_t>(i)) % 251);
        std::ofstream(root / "dist" / name, std::ios::binary) << bytes;
        script += name + "=share/kestrova/" + name + "\n";
        files.emplace_back(name, std::move(bytes));
    }
    std::string commands = "cd /";
    for (const char* run : {"first", "second"}) {
        // Each run has its own engine folder, error file and status file; dist and the target are
        // what they share.
        fs::path unpack = root / run;
        fs::create_directories(unpack);
        std::ofstream(unpack / "VELDOR.INF") << script;
        // Each group runs in the background and saves its engine's exit status to a file, since
        // the shell's final status does not carry it.
        commands += " & { " +
                    EngineCommand(unpack, (root / "dist").string(), root / "home",
                                  root / (std::string(run) + ".err")) +
                    "; echo $? >'" + (root / run).string() + ".status'; }";
    }
    // A plain wait returns zero whatever the background jobs returned, so the assertion below
    // shows only that the shell itself got through; the status files tell how the setups ended.
    commands += " & wait";
    ASSERT_EQ(std::system(commands.c_str()), 0);

    fs::path local = root / "home" / ".local";
    for (const char* run : {"first", "second"}) {
        EXPECT_EQ(Read(root / (std::string(run) + ".status")), "0\n")
            << run << ": " << Read(root / (std::string(run) + ".err"));
    }
    // Compared with == inside EXPECT_TRUE so that a mismatch prints the file name and not
    // megabytes of data.
    for (const auto& [name, bytes] : files)
        EXPECT_TRUE(Read(local / "share" / "kestrova" / name) == bytes) << name;
    // The paths are collected, not counted, so a failure lists the files left behind.
    std::vector<std::string> left;
    for (const auto& entry : fs::recursive_directory_iterator(root / "home"))
        if (entry.path().filename().string().find(".part") != std::string::npos) left.push_back(entry.path());
    EXPECT_EQ(left, std::vector<std::string>());
    EXPECT_NE(Read(local / "share" / "kestrova" / "installed-files").find("File=share/kestrova/data3\n"),
              std::string::npos);
}

TEST_F(EngineProgram, TwoSetupsAtOnceWithDifferentFilesBothStayInTheInstallRecord) {
    if (!testsupport::CanTrace()) GTEST_SKIP() << "strace cannot trace here";
    // An earlier setup's record, and two setups of different files into that target.
    fs::path local = root / "home" / ".local";
    fs::path data = local / "share" / "kestrova";
    fs::path record = data / "installed-files";
    fs::create_directories(data);
    // Neither setup installs share/earlier, so its line survives only if both carry over what the
    // record already held.
    std::ofstream(record) << "Product=Kestrova\nTarget=" << local.string() << "\nFile=share/earlier\n";
    std::ofstream(root / "dist" / "alpha") << "alpha";
    std::ofstream(root / "dist" / "beta") << "beta";
    // The first stops once it has opened the record to read it; the second stops at its first
    // look at the record or its lock, and is woken only after the first has ended.
    struct Run {
        const char* name;
        // Options for strace: -P limits tracing to calls that concern the given path, and each
        // inject expression sends SIGSTOP at the first matching call.
        std::vector<std::string> trace;
    } runs[] = {
        {"first", {"-P", record.string(), "-e", "trace=openat", "-e", "inject=openat:signal=SIGSTOP:when=1"}},
        {"second",
         {"-P", record.string(), "-P", data.string(), "-e", "trace=openat,flock", "-e",
          "inject=openat:signal=SIGSTOP:when=1", "-e", "inject=flock:signal=SIGSTOP:when=1"}},
    };
    std::vector<std::unique_ptr<testsupport::StoppedUnderStrace>> traced;
    for (const Run& run : runs) {
        fs::path unpack = root / run.name;
        fs::create_directories(unpack);
        // `traced` is empty only until the first run is added at the end of this loop body, so the
        // first run gets alpha and the second beta.
        std::string file = traced.empty() ? "alpha" : "beta";
        std::ofstream(unpack / "VELDOR.INF") << "[Setup]\nProduct=Kestrova\nTarget=~/.local\n[Files]\n"
                                             << file << "=bin/" << file << "\n";
        fs::path script = root / (std::string(run.name) + ".sh");
        // The shell writes its own process id here and then replaces itself by env, which in turn
        // becomes the engine, so the id stays valid for the engine. The assignments at the start
        // of EngineCommand's text are read by env as its arguments.
        fs::path pidFile = root / (std::string(run.name) + ".pid");
        // The leak checker of a sanitizer build cannot run under a tracer.
        std::ofstream(script) << "echo $$ >'" << pidFile.string() << "'\n"
                              << "cd / && exec env ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" "
                              << EngineCommand(unpack, (root / "dist").string(), root / "home",
                                               root / (std::string(run.name) + ".err"))
                              << "\n";
        traced.push_back(std::make_unique<testsupport::StoppedUnderStrace>(
            run.trace, std::vector<std::string>{"sh", script.string()},
            (root / (std::string(run.name) + ".strace")).string(), pidFile.string()));
        // The next setup starts only once this one is known to be halted; otherwise the overlap
        // would depend on timing.
        ASSERT_TRUE(traced.back()->WaitForStop()) << run.name;
    }
    // The order matters: the first setup finishes its record while the second is still halted.
    // Were the second to write a record that ignored that one, File=bin/alpha would be missing
    // below.
    EXPECT_EQ(traced[0]->RunToEnd(), 0) << Read(root / "first.err");
    EXPECT_EQ(traced[1]->RunToEnd(), 0) << Read(root / "second.err");

    std::string text = Read(record);
    for (const char* file : {"File=bin/alpha\n", "File=bin/beta\n", "File=share/earlier\n"})
        EXPECT_NE(text.find(file), std::string::npos) << file << " in\n" << text;
}

TEST_F(EngineProgram, CancelledInTheDialogItInstallsNothingAndEndsWithStatusThree) {
    std::ofstream(root / "unpack" / "VELDOR.INF")
        << "[Setup]\nProduct=Kestrova\nTarget=~/.local\n[Files]\ntool=bin/tool\n";
    std::ofstream(root / "dist" / "tool") << "tool";
    fs::path script = root / "driver.txt";
    // The driver waits for the window first, so that the click has a dialog to act on.
    std::ofstream(script) << "wait-window Kestrova Setup\nclick 2\n";
    int exitCode = -1;
    // Cancelling prints nothing; only status 3 sets it apart from success, and from the 1 of a
    // failed install.
    EXPECT_EQ(RunEngine(root / "unpack", (root / "dist").string(), root / "home", &exitCode, script.string()),
              "");
    EXPECT_EQ(exitCode, 3);
    EXPECT_FALSE(fs::exists(root / "home" / ".local"));
}

TEST_F(EngineProgram, WithoutHomeItInstallsUnderTheHomeOfThePasswordDatabase) {
    // The password database is replaced inside a mount namespace of the test's own.
    if (geteuid() != 0 || std::system("unshare -m true 2>/dev/null") != 0) GTEST_SKIP() << "needs root";
    std::ofstream(root / "unpack" / "VELDOR.INF")
        << "[Setup]\nProduct=Kestrova\nTarget=~/.local\n[Files]\ntool=bin/tool\n";
    std::ofstream(root / "dist" / "tool") << "tool";
    // The folder is not created beforehand, so the engine has to make it, and the space in its
    // name has to survive the lookup.
    fs::path home = root / "pw home";
    std::ofstream(root / "passwd") << "root:x:0:0:root:" << home.string() << ":/bin/sh\n";
    fs::copy_file(VELDOR_PROGRAM, root / "unpack" / "VELDOR.EXE");
    // The bind mount covers /etc/passwd only within the mount namespace that unshare creates
    // below, and goes away with it.
    std::ofstream(root / "run.sh") << "mount --bind '" << (root / "passwd").string() << "' /etc/passwd\n"
                                   << "cd / && exec env -u HOME KESTROVA_BACKEND=headless '"
                                   << (root / "unpack" / "VELDOR.EXE").string() << "' '"
                                   << (root / "dist").string() << "' 2>'" << (root / "errors").string()
                                   << "'\n";
    std::string command = "unshare -m sh '" + (root / "run.sh").string() + "'";
    int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Read(root / "errors");
    // The script does not mark tool as a program, and no note about PATH is expected.
    EXPECT_EQ(Read(root / "errors"),
              "Kestrova Setup: Kestrova has been installed in " + (home / ".local").string() + ".\n");
    EXPECT_EQ(Read(home / ".local" / "bin" / "tool"), "tool");
}

TEST_F(EngineProgram, DialogShowsTheBannerAndInstallsWhereTheUserSays) {
    std::ofstream(root / "unpack" / "VELDOR.INF")
        << "[Setup]\nProduct=Kestrova\nTarget=~/.local\n[Files]\ntool=bin/tool,program\n";
    // The width of 241 is not a multiple of four, so a reader that ignores the row padding would
    // go wrong.
    std::ofstream(root / "unpack" / "VELDOR.BMP", std::ios::binary) << SolidBitmap(241, 121, 0xC02080);
    std::ofstream(root / "unpack" / "VELDOR.TXT") << "Read me first.\nSecond line.\n";
    std::ofstream(root / "dist" / "tool") << "tool";
    fs::path script = root / "driver.txt";
    // The keys edit the target field: End goes behind the default path, six Backspaces remove the
    // six characters of .local, and the typed word makes it home/elsewhere. The second wait is for
    // the closing message, which Enter dismisses; without that the engine would keep waiting.
    std::ofstream(script) << "wait-window Kestrova Setup\n"
                             "snapshot "
                          << (root / "dialog.png").string()
                          << "\n"
                             "click 2005\nkey End\n"
                          << std::string("key Backspace\n") + "key Backspace\n" + "key Backspace\n" +
                                 "key Backspace\n" + "key Backspace\n" + "key Backspace\n"
                          << "type elsewhere\n"
                             "click 1\n"
                             "wait-window Kestrova Setup\n"
                             "key Enter\n";
    int exitCode = -1;
    std::string errors =
        RunEngine(root / "unpack", (root / "dist").string(), root / "home", &exitCode, script.string());
    EXPECT_EQ(exitCode, 0) << errors;
    // A user sees the box, so the note about PATH is in it.
    std::string note = PathNote(root / "home" / "elsewhere" / "bin", "tool");
    // The text of a message box is printed on one line, with its line breaks written as a
    // backslash and an n, so the note's one line break is changed to match.
    note.replace(note.find('\n'), 1, "\\n");
    EXPECT_EQ(errors, "Kestrova Setup: Kestrova has been installed in " +
                          (root / "home" / "elsewhere").string() + ".\\n\\n" + note + "\n");
    EXPECT_EQ(Read(root / "home" / "elsewhere" / "bin" / "tool"), "tool");
    // Only bin is checked, because .local itself does exist: the install record is kept there even
    // when the target is elsewhere.
    EXPECT_FALSE(fs::exists(root / "home" / ".local" / "bin"));
    // What was installed where, for setup --uninstall.
    EXPECT_EQ(Read(root / "home" / ".local" / "share" / "kestrova" / "installed-files"),
              "Product=Kestrova\nTarget=" + (root / "home" / "elsewhere").string() + "\nFile=bin/tool\n");
    // More than 14580 of the banner's 29161 pixels must have its colour, which proves it was drawn
    // without requiring each pixel to match.
    EXPECT_GT(CountPixels(root / "dialog.png", 0xC02080), 241 * 121 / 2);
}
