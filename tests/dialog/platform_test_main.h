// GoogleTest programs that run inside the platform: main() hands the tests to RunProgram as the
// program's WinMain, so the backend, the control classes and the resources are those of a program.
#pragma once

#include "platform/resources.h"

// Each test program defines its resources.
const ResourceModule& TestResources();

// Runs the posted messages, input and paints the program has, until it is idle.
void PumpMessages();
