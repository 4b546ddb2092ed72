// GoogleTest programs whose tests run inside the platform: the tests are the program's WinMain,
// so the backend, the control classes and the resources are those of a program.
#pragma once

#include "platform/resources.h"

namespace testsupport {

enum class TestDriver { Detached, Attached };

// The whole of a test program's main(): runs every test as the WinMain of a program with
// `resources`, with the test driver attached first when asked; the GoogleTest result.
int RunTestsAsProgram(int argc, char** argv, const ResourceModule& resources, TestDriver driver);

}  // namespace testsupport
