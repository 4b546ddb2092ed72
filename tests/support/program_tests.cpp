#include "tests/support/program_tests.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "platform/program.h"
#include "platform/testing/driver.h"
#include "tests/support/temp_directory.h"

namespace testsupport {
namespace {

// WinMain takes no arguments of ours: what it needs is kept here for the run.
int testArgc = 0;
char** testArgv = nullptr;
TestDriver testDriver = TestDriver::Detached;

int TestWinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    if (testDriver == TestDriver::Attached) platform::driver::Attach();
    testing::InitGoogleTest(&testArgc, testArgv);
    return RUN_ALL_TESTS();
}

}  // namespace

int RunTestsAsProgram(int argc, char** argv, const ResourceModule& resources, TestDriver driver) {
    testArgc = argc;
    testArgv = argv;
    testDriver = driver;
    // The instance lock of a module is per user: runs side by side (ctest -j, other checkouts of
    // the same user) would each find it held and poke the first run's windows to the front.
    TempDirectory runtime;
    setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
    return platform::RunProgram(argc, argv, resources, TestWinMain);
}

}  // namespace testsupport
