#include "tests/dialog/platform_test_main.h"

#include <gtest/gtest.h>

#include "platform/program.h"
#include "platform/testing/driver.h"

namespace {

int testArgc = 0;
char** testArgv = nullptr;

int TestWinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    testing::InitGoogleTest(&testArgc, testArgv);
    return RUN_ALL_TESTS();
}

}  // namespace

void PumpMessages() {
    platform::driver::Pump();
}

int main(int argc, char** argv) {
    testArgc = argc;
    testArgv = argv;
    return platform::RunProgram(argc, argv, TestResources(), TestWinMain);
}
