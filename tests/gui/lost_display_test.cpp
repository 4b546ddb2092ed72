// Programs whose X server goes away under them (a logout, a restart of the server, a closed
// forwarding), and programs stopped by a signal in the same states: each ends within two
// seconds as if its windows had been closed, and leaves nothing behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/gui/program_process.h"
#include "tests/gui/xvfb.h"
#include "tests/support/scripted_server.h"
#include "tests/support/temp_directory.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ConnectionScript;
using testsupport::ScriptedServer;
using namespace std::chrono_literals;

constexpr int kEndWithinMs = 2000;
constexpr const char* kLostLine = ": the connection to the display was lost\n";

std::vector<std::string> Listing(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        names.push_back(fs::relative(entry.path(), dir).string());
    std::sort(names.begin(), names.end());
    return names;
}

// Processes whose program file lies under `dir` (the engine runs from the launcher's
// temporary directory; once that is removed, the link still names it).
std::vector<pid_t> ProcessesRunningFrom(const fs::path& dir) {
    std::vector<pid_t> found;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc", error)) {
        std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        fs::path exe = fs::read_symlink(entry.path() / "exe", error);
        if (!error && exe.string().rfind(dir.string() + "/", 0) == 0) found.push_back(std::stoi(name));
    }
    return found;
}

// How the end comes: the display server is stopped, or the program gets a signal.
constexpr int kStopDisplay = 0;

enum class Stage { Idle, Query, FingerDialog };

struct KestrovaCase {
    const char* name;
    Stage stage;
    int end;
};

TEST(LostDisplay, KestrovaEndsCleanlyInEveryStateWhenItsDisplayGoesOrASignalComes) {
    if (!guitest::Xvfb::ToolsInstalled()) GTEST_SKIP() << "Xvfb or xdotool is not installed";
    const KestrovaCase cases[] = {
        {"idle", Stage::Idle, kStopDisplay},
        {"during a query", Stage::Query, kStopDisplay},
        {"with the Finger dialog open", Stage::FingerDialog, kStopDisplay},
        {"with the Finger dialog open, SIGHUP", Stage::FingerDialog, SIGHUP},
        {"during a query, SIGINT", Stage::Query, SIGINT},
    };
    for (const KestrovaCase& c : cases) {
        SCOPED_TRACE(c.name);
        guitest::Xvfb xvfb(800, 600);
        ASSERT_FALSE(xvfb.display().empty()) << "Xvfb did not start";
        // A reply that begins and never ends: the query is still receiving when the end comes.
        ScriptedServer server(ConnectionScript().ReadLine().Send("partial\r\n").HoldWithoutReading());
        testsupport::TempDirectory dir;
        fs::path tmp = fs::path(dir.path()) / "tmp";
        fs::create_directory(tmp);
        std::vector<std::string> arguments;
        if (c.stage == Stage::Query) arguments.push_back("-f:alice@127.0.0.1");
        guitest::ProgramProcess kestrova(
            KESTROVA_PROGRAM, arguments, dir.path(),
            {{"KESTROVA_SERVICES", testsupport::WriteServicesFile(dir, server.port(), server.port())},
             {"TMPDIR", tmp.string()}});
        // The command line's query may change the title before it is ever seen.
        const char* title = c.stage == Stage::Query ? "Finger - Received 9 bytes." : "Kestrova";
        ASSERT_NE(guitest::WaitForWindow(title, 10000), 0u);
        if (c.stage == Stage::FingerDialog) {
            // Without a window manager the keyboard reaches the window once the server focused it.
            unsigned long dialog = 0;
            for (int tries = 0; tries < 10 && !dialog; ++tries) {
                guitest::Shell("xdotool key alt+n");
                dialog = guitest::WaitForWindow("Finger", 500);
            }
            ASSERT_NE(dialog, 0u);
        }

        if (c.end == kStopDisplay) {
            xvfb.Stop();
        } else {
            kill(kestrova.pid(), c.end);
        }
        int exitCode = kestrova.WaitForExit(kEndWithinMs);
        ASSERT_NE(exitCode, -1) << "still running " << kEndWithinMs << " ms later";
        if (c.end == kStopDisplay) {
            EXPECT_EQ(exitCode, 1);
            EXPECT_EQ(kestrova.Errors(), std::string("kestrova") + kLostLine);
        } else {
            EXPECT_EQ(exitCode, 0);
            EXPECT_EQ(kestrova.Errors(), "");
        }
        std::string settings = testsupport::ReadFileBytes(dir.File("kestrova/kestrova.ini"));
        for (const char* key : {"left=", "top=", "right=", "bottom="})
            EXPECT_NE(settings.find(std::string("\n") + key), std::string::npos) << key << " in\n"
                                                                                 << settings;
        EXPECT_EQ(Listing(fs::path(dir.path()) / "kestrova"), std::vector<std::string>{"kestrova.ini"});
        EXPECT_TRUE(Listing(tmp).empty());
        if (c.stage == Stage::Query) {
            EXPECT_TRUE(server.WaitForClosedConnections(1));
        }
    }
}

#ifdef DIST_DIR
// The launcher (dist/setup) with its engine's dialog open: the engine ends as cancelled, and
// the launcher still removes what it unpacked.
TEST(LostDisplay, SetupWithItsDialogOpenEndsAndRemovesItsTemporaryDirectory) {
    if (!guitest::Xvfb::ToolsInstalled()) GTEST_SKIP() << "Xvfb or xdotool is not installed";
    guitest::Xvfb xvfb(800, 600);
    ASSERT_FALSE(xvfb.display().empty()) << "Xvfb did not start";
    testsupport::TempDirectory dir;
    fs::path home = fs::path(dir.path()) / "home";
    fs::path tmp = fs::path(dir.path()) / "tmp";
    fs::create_directories(home / ".config");
    fs::create_directories(tmp);
    guitest::ProgramProcess setup(std::string(DIST_DIR) + "/setup", {}, (home / ".config").string(),
                                  {{"HOME", home.string()}, {"TMPDIR", tmp.string()}});
    ASSERT_NE(guitest::WaitForWindow("Kestrova Setup", 10000), 0u) << setup.Errors();
    ASSERT_FALSE(ProcessesRunningFrom(tmp).empty()) << "the engine runs from the temporary directory";

    xvfb.Stop();
    int exitCode = setup.WaitForExit(kEndWithinMs);
    ASSERT_NE(exitCode, -1) << "still running " << kEndWithinMs << " ms later";
    EXPECT_NE(exitCode, 0);
    // Each of the two programs says it once.
    std::string errors = setup.Errors();
    EXPECT_NE(errors.find(std::string("setup") + kLostLine), std::string::npos) << errors;
    EXPECT_NE(errors.find(std::string("VELDOR.EXE") + kLostLine), std::string::npos) << errors;
    EXPECT_TRUE(Listing(tmp).empty());
    EXPECT_TRUE(ProcessesRunningFrom(tmp).empty());
    EXPECT_FALSE(fs::exists(home / ".local" / "bin" / "kestrova")) << "the dialog ended as cancelled";
}
#endif

}  // namespace
