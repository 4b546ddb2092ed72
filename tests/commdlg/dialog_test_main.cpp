// The common dialog tests run inside the platform, with the test driver answering the dialogs.
#include "tests/support/program_tests.h"

namespace {

const ResourceModule TEST_RESOURCES = {"COMMDLGTEST", {}, {}, {}, {}, {}};

}  // namespace

int main(int argc, char** argv) {
    return testsupport::RunTestsAsProgram(argc, argv, TEST_RESOURCES, testsupport::TestDriver::Attached);
}
