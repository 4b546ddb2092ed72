// A platform program end to end on Xvfb: the real window manager and controls over the sdl backend.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "tests/gui/program_process.h"
#include "tests/gui/xvfb.h"
#include "tests/gui/xvfb_fixture.h"
#include "tests/support/temp_directory.h"

namespace {

using guitest::Geometry;
using guitest::Rgb;
using guitest::Shell;
using guitest::WindowGeometry;

class SampleProgramTest : public guitest::XvfbTest {
protected:
    SampleProgramTest() : XvfbTest(800, 600) {}
    testsupport::TempDirectory config_;
};

TEST_F(SampleProgramTest, TypedTextReachesTheEditAndTheButtonEndsTheProgram) {
    guitest::ProgramProcess program(SAMPLE_PROGRAM, {}, config_.path());
    unsigned long id = guitest::WaitForWindow("Sample", 10000);
    ASSERT_NE(id, 0u) << "no window titled Sample";
    // Without a window manager the platform draws frame and caption: the SDL window is the
    // whole window rectangle the program asked for.
    Geometry g = WindowGeometry(id);
    EXPECT_EQ(g.x, 50);
    EXPECT_EQ(g.y, 40);
    EXPECT_EQ(g.width, 300);
    EXPECT_EQ(g.height, 200);
    int clientX = 0, clientY = 0;
    std::string origin = program.WaitForOutputLine(10000);
    ASSERT_EQ(std::sscanf(origin.c_str(), "client %d %d", &clientX, &clientY), 2) << origin;
    EXPECT_EQ(guitest::ScreenPixel(clientX + 250, clientY + 100), (Rgb{192, 192, 192})) << "the button face";

    Shell("xdotool mousemove " + std::to_string(clientX + 30) + " " + std::to_string(clientY + 20) +
          " click 1");
    Shell("xdotool type --delay 30 'alice@host'");
    EXPECT_NE(guitest::WaitForWindow("Sample 10", 5000), 0u) << "ten characters typed";
    Shell("xdotool mousemove " + std::to_string(clientX + 40) + " " + std::to_string(clientY + 62) +
          " click 1");
    EXPECT_EQ(program.WaitForExit(10000), 0);
    std::string output = program.Output();
    EXPECT_EQ(output.substr(output.find('\n') + 1), "alice@host\n");
}

// Processor time (user and system) of a process so far, in clock ticks.
long CpuTicks(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    // The fields after the command's closing parenthesis: state is the 3rd, utime the 14th, stime the 15th.
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) utime = std::stol(field);
        if (i == 15) stime = std::stol(field);
    }
    return utime + stime;
}

TEST_F(SampleProgramTest, IdleProgramUsesNoProcessorTime) {
    guitest::ProgramProcess program(SAMPLE_PROGRAM, {}, config_.path());
    unsigned long id = guitest::WaitForWindow("Sample", 10000);
    ASSERT_NE(id, 0u);
    // Measured from the first frame on: the start-up's work is done by then.
    ASSERT_TRUE(guitest::WaitUntilDrawn(id));
    long before = CpuTicks(program.pid());
    // Idle for a while, as a user who reads the window: the span is what is measured.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    // A caret blinking is some work; a loop that polls would be a tick or more every few frames.
    EXPECT_LE(CpuTicks(program.pid()) - before, 2);
}

TEST_F(SampleProgramTest, CloseButtonOfTheDesktopEndsTheProgram) {
    guitest::ProgramProcess program(SAMPLE_PROGRAM, {}, config_.path());
    unsigned long id = guitest::WaitForWindow("Sample", 10000);
    ASSERT_NE(id, 0u);
    guitest::AskToClose(id);
    EXPECT_EQ(program.WaitForExit(10000), 0);
}

}  // namespace
