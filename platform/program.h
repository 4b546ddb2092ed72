// The entry point: a program's main() hands its resources and WinMain to the platform.
#pragma once

#include "platform/resources.h"
#include "platform/types.h"

using WinMainProc = int (*)(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine,
                            int showCommand);

namespace platform {
// Starts the platform (backend chosen by KESTROVA_BACKEND, else sdl when a display is reachable,
// else headless; the test driver when KESTROVA_DRIVER_SCRIPT names a script), then calls WinMain:
// the previous instance is non-zero while another process of the same program and user runs;
// the command line is the arguments joined with single blanks. Returns WinMain's result (its
// low 16 bits) as the exit code; a failed driver wait exits with 3. A program whose display
// connection broke ends as if every window had been closed, then exits with
// kDisplayLostExitCode unless WinMain gave a code of its own.
constexpr int kDisplayLostExitCode = 1;
int RunProgram(int argc, char** argv, const ResourceModule& resources, WinMainProc winMain);

// The directory of the program's settings: $XDG_CONFIG_HOME/kestrova, else ~/.config/kestrova.
const char* SettingsDirectory();
// Beyond Win16: the user's home directory: $HOME, else the password database's entry ("" when
// neither gives one).
const char* HomeDirectory();
// Beyond Win16: the directory of the programs' installed data: $XDG_DATA_HOME/kestrova, else
// ~/.local/share/kestrova.
const char* DataDirectory();
// Beyond Win16: the directory of what the programs may lose at no cost: $XDG_CACHE_HOME/kestrova,
// else ~/.cache/kestrova.
const char* CacheDirectory();

// Beyond Win16: the program's arguments as they were given, one entry each (0 is the program).
int ProgramArgumentCount();
const char* ProgramArgument(int index);

// Beyond Win16: the last of SIGINT, SIGTERM and SIGHUP the process received, 0 before any. Work
// that runs without a message loop asks it between steps.
int TerminationSignal();

// True when the run is headless only because no display could be opened: no backend named by
// KESTROVA_BACKEND (an empty value names none) and no test driver. Nobody sees such a run, so a
// program with nothing to do on its command line should say what it needs and end.
bool HeadlessByDefault();

// True when somebody can answer a dialog: a display (not lost), or a test driver. Headless
// without a driver, message boxes answer themselves and programs should not wait for a user.
bool CanAskUser();

// Beyond Win16: asks the display server to answer once. A server that is closing its
// connections one by one may not have reached this program's yet when another program (a child)
// already ended for the loss; the round trip waits for that hang-up, and the program then ends
// as for a lost display. A server that is there answers at once.
void ConfirmDisplay();
}  // namespace platform
