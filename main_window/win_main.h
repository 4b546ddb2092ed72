// The program's entry point and its start and end.
#pragma once

#include "platform/types.h"

int WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand);
int StartWinsock();
int RegisterMainClass(HINSTANCE instance, HINSTANCE previousInstance);
int CreateMainWindow(HINSTANCE instance, int showCommand);
void ShutdownApplication(HINSTANCE instance);
