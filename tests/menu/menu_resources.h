// The menu and accelerator table of the menu tests, and a window class that shows the menu.
#pragma once

#include <vector>

#include "platform/window.h"

// Class "MENUTEST" with menu "TESTMENU": "&File" {"&Open\tCtrl+O" 100, separator, "E&xit" 105},
// "&Edit" {"&Copy\tCtrl+C" 201, "&Find\tF3" 204}, "&Help" (help item) {"&About" 906}.
// Accelerators "TESTKEYS": F3 → 204, Alt+"n" → 101, Ctrl+C (character 3) → 201, Shift+F5 → 300, F10 → 310.
HWND CreateMenuTestWindow();
// The WM_COMMAND messages the window received: (wParam, lParam).
std::vector<std::pair<WPARAM, LPARAM>>& ReceivedCommands();
// The WM_INITMENU and WM_INITMENUPOPUP messages it received.
std::vector<UINT>& ReceivedMenuInits();
