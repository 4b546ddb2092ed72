/*
 * Starts the dialog tests as a platform program whose test driver is detached until a fixture
 * attaches it.
 */
#include "tests/dialog/platform_test_main.h"

#include "platform/testing/driver.h"
#include "tests/support/program_tests.h"

void PumpMessages() {
    platform::driver::Pump();
}

int main(int argc, char** argv) {
    return testsupport::RunTestsAsProgram(argc, argv, TestResources(), testsupport::TestDriver::Detached);
}
