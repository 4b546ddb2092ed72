// The control tests run inside the platform, as a program's WinMain, with the test driver attached.
#include <gtest/gtest.h>

#include "platform/program.h"
#include "platform/testing/driver.h"

namespace {

int testArgc = 0;
char** testArgv = nullptr;

int TestWinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    platform::driver::Attach();
    testing::InitGoogleTest(&testArgc, testArgv);
    return RUN_ALL_TESTS();
}

const ResourceModule TEST_RESOURCES = {"CONTROLSTEST", {}, {}, {}, {}, {}};

}  // namespace

int main(int argc, char** argv) {
    testArgc = argc;
    testArgv = argv;
    return platform::RunProgram(argc, argv, TEST_RESOURCES, TestWinMain);
}
