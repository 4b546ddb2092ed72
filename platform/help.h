// WinHelp: opens the program's HTML help with the desktop's opener.
#pragma once

#include "platform/types.h"

constexpr UINT HELP_CONTEXT = 0x0001;
constexpr UINT HELP_QUIT = 0x0002;
constexpr UINT HELP_INDEX = 0x0003;
constexpr UINT HELP_CONTENTS = 0x0003;
constexpr UINT HELP_HELPONHELP = 0x0004;
constexpr UINT HELP_SETINDEX = 0x0005;
constexpr UINT HELP_KEY = 0x0101;

BOOL WinHelp(HWND owner, LPCSTR helpFile, UINT command, DWORD data);
