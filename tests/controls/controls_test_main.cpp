// The control tests run inside the platform, as a program's WinMain, with the test driver attached.
#include "tests/support/program_tests.h"

namespace {

const ResourceModule TEST_RESOURCES = {"CONTROLSTEST", {}, {}, {}, {}, {}};

}  // namespace

int main(int argc, char** argv) {
    return testsupport::RunTestsAsProgram(argc, argv, TEST_RESOURCES, testsupport::TestDriver::Attached);
}
