// The common dialog tests run inside the platform, with the test driver answering the dialogs.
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

const ResourceModule TEST_RESOURCES = {"COMMDLGTEST", {}, {}, {}, {}, {}};

}  // namespace

int main(int argc, char** argv) {
    testArgc = argc;
    testArgv = argv;
    return platform::RunProgram(argc, argv, TEST_RESOURCES, TestWinMain);
}
