// Runs of these tests side by side (ctest -j) are separate programs: a second run neither finds
// the first one's instance lock nor pokes its windows to the front.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "tests/controls/control_host.h"

using namespace controltest;

namespace {

TEST(SeparateRuns, ARunStartedBesideThisOneLeavesItsActiveWindowAlone) {
    ControlHost host;
    HWND other = CreateWindow("ControlHost", "Other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 200, 100, 0,
                              0, 0, nullptr);
    ASSERT_NE(other, 0);
    // A poke activates the main window, the first unowned one: the other one is made active.
    HWND active = std::max(host.Window(), other);
    SetActiveWindow(active);
    Pump();
    ASSERT_EQ(GetActiveWindow(), active);
    pid_t run = fork();
    ASSERT_GE(run, 0);
    if (run == 0) {
        execl("/proc/self/exe", "controls_tests", "--gtest_filter=NoTestIsCalledThis",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    ASSERT_EQ(waitpid(run, &status, 0), run);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    Pump();
    EXPECT_EQ(GetActiveWindow(), active);
    DestroyWindow(other);
}

}  // namespace
