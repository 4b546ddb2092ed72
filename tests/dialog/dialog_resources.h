// The dialog template the dialog tests run, and what its procedure saw.
#pragma once

#include <vector>

#include "platform/dialog.h"

constexpr int ID_NAME = 101;
constexpr int ID_VERBOSE = 102;
constexpr int ID_DISABLED = 103;
constexpr int ID_NOTE = 104;
constexpr int ID_HELP = 105;

// "Test": a "&Name:" label, edit ID_NAME ("initial"), auto check box "&Verbose", a disabled push
// button, a static without tab stop, OK (default), Cancel and "&Help".
extern const DialogTemplate kTestDialog;

// Records the id of every WM_COMMAND of a click (not edit notifications); WM_INITDIALOG returns TRUE.
BOOL RecordingDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
std::vector<int>& RecordedCommands();
