// The test driver: drives a program as a user would, from a script (KESTROVA_DRIVER_SCRIPT) or
// from C++ tests. Both go through the same commands; a script runs one command each time the
// program waits for a message with nothing to do, so it goes on inside modal loops too.
//
// Commands, one a line ('#' lines and blank lines are skipped):
//   click ID                  mouse down and up at the centre of that control of the active window
//   menu ID                   the menu command, as if chosen (nothing when grey)
//   key NAME                  F1-F12, Enter, Esc, Tab, Space, Up, Down, Left, Right, Home, End,
//                             Delete, Backspace, a letter or digit; Ctrl+, Alt+, Shift+ in front
//   type TEXT                 WM_CHAR for each character, blanks included, to the focused control
//   select ID TEXT            the combo box entry, with CBN_SELCHANGE and CBN_SELENDOK
//   wait-window CAPTION [S]   until that top-level window is visible and active
//   wait-title TEXT [S]       until the main window's title is TEXT
//   wait-closed CAPTION [S]   until no visible top-level window has that caption
//   wait-idle [S]             until no blocking network call (lookup, connect, send) is in progress
//   wait-restored [S]         until the main window is no longer an icon
//   wait-presented [S]        until the main window is visible and the display shows all it drew
//   advance SECONDS           the virtual clock
//   dump PATH                 JSON of every window (top-level ones say whether iconic), menu, combo box and
//   edit selection snapshot PATH [CAPTION]   PNG of the active (or named) window minimize the main window to
//   an icon, as its system menu's Minimize does quit                      WM_CLOSE to every top-level window
// Waits are in real seconds (10 unless the last word is a number). A command that fails prints
// "driver: ..." on standard error and ends the program with status 3.
#pragma once

#include <string>
#include <string_view>

#include "platform/types.h"

namespace platform::driver {

// Reads a script (one command a line; blank lines and '#' lines ignored) and attaches the driver;
// the loop's clock becomes virtual. False when the file cannot be read.
bool AttachScript(const char* path);
// Attaches the driver without a script (C++ tests): the virtual clock, message boxes as real windows.
void Attach();
// Appends commands (lines as in a script) to run when the program next waits for a message.
void Queue(std::string_view lines);
// True while queued commands or a wait remain.
bool Busy();

// Runs one command at once (a wait command only checks its condition). Returns "" on success,
// otherwise the reason it failed.
std::string Run(std::string_view command);

// Windows as the commands see them.
HWND ActiveTopLevel();                        // the active top-level window (else the front visible one)
HWND MainWindow();                            // the first top-level window of the program
HWND FindTopLevel(std::string_view caption);  // a visible top-level window with that caption
HWND FindControl(int id);                     // a control with that id in the active window
std::string TextOf(HWND hwnd);

// JSON of every window, its menu, combo entries, edit selection, the cursor and the active window.
std::string Dump();

// Dispatches what the program has to do (posted messages, input, paints, due timers) and runs the
// queued commands, until it is idle and the queue is done; a modal loop started meanwhile runs the
// rest of the queue itself.
void Pump();

}  // namespace platform::driver
