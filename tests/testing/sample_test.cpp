// The sample program run end to end under the headless backend through driver scripts.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class SampleRun : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/driver-sample-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs the sample with a script in the temporary directory; returns its exit status.
    int Run(const char* script) {
        std::string command = "cd '" + dir.string() + "' && XDG_RUNTIME_DIR='" + dir.string() +
                              "' XDG_CONFIG_HOME='" + dir.string() + "' KESTROVA_BACKEND=headless " +
                              "KESTROVA_DRIVER_SCRIPT='" + std::string(DRIVER_SCRIPTS) + "/" + script +
                              "' '" + DRIVER_SAMPLE + "' 2> stderr.txt";
        int status = std::system(command.c_str());
        stderrText = ReadFile(dir / "stderr.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path dir;
    std::string stderrText;
};

TEST_F(SampleRun, ScriptFillsTheDialogAnswersTheMessageBoxDumpsAndQuits) {
    ASSERT_EQ(Run("options.script"), 0) << stderrText;
    EXPECT_EQ(stderrText, "Confirm: Save hello loudly?\n");

    // The open dialog, dumped: its edit's text and selection, the check box, the combo box's entries.
    std::string options = ReadFile(dir / "options-dump.json");
    EXPECT_NE(options.find("\"class\":\"EDIT\",\"id\":201,\"text\":\"hello\""), std::string::npos) << options;
    EXPECT_NE(options.find("\"editSelection\":[5,5]"), std::string::npos);
    EXPECT_NE(options.find("\"id\":202,\"text\":\"&Loud\""), std::string::npos);
    EXPECT_NE(options.find("\"checked\":true,\"focused\":true"), std::string::npos);
    EXPECT_NE(options.find("\"entries\":[\"Low\",\"Medium\",\"High\"],\"selection\":2"), std::string::npos);

    std::string dump = ReadFile(dir / "sample-dump.json");
    ASSERT_FALSE(dump.empty());
    EXPECT_NE(dump.find("\"class\":\"DRVSAMPLE\",\"id\":0,\"text\":\"Sample: hello loud High saved\""),
              std::string::npos)
        << dump;
    // The grey About item stayed grey and did nothing, by key or by menu.
    EXPECT_NE(dump.find("{\"text\":\"&About\",\"id\":900,\"grayed\":true,\"checked\":false}"),
              std::string::npos);
    EXPECT_EQ(dump.find("About chosen"), std::string::npos);
    // Dialog and message box are gone; the main window is enabled again.
    EXPECT_EQ(dump.find("#32770"), std::string::npos);
    EXPECT_NE(dump.find("\"visible\":true,\"enabled\":true"), std::string::npos);
    EXPECT_NE(dump.find("\"cursor\":\"arrow\""), std::string::npos);

    EXPECT_EQ(ReadFile(dir / "sample.png").substr(0, 8), "\x89PNG\r\n\x1a\n");
}

TEST_F(SampleRun, ExitChosenFromTheMenuBarEndsTheProgram) {
    EXPECT_EQ(Run("menu_exit.script"), 0);
    EXPECT_EQ(stderrText, "");
}

TEST_F(SampleRun, AdvancingTheVirtualClockSixtySecondsFiresTheMinuteTimer) {
    EXPECT_EQ(Run("minute_timer.script"), 0) << stderrText;
    EXPECT_EQ(stderrText, "");
}

TEST_F(SampleRun, FailedWaitSaysWhyAndExitsWithThree) {
    EXPECT_EQ(Run("failing_wait.script"), 3);
    EXPECT_EQ(stderrText, "driver: wait-window 'No Such Window' timed out after 0.2 s\n");
    EXPECT_FALSE(fs::exists(dir / "never-written.json"));
}

}  // namespace
