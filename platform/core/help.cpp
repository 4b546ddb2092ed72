// Placeholder until the help task opens the HTML help: names the request on standard error.
#include "platform/help.h"

#include <cstdio>

BOOL WinHelp(HWND, LPCSTR helpFile, UINT command, DWORD) {
    std::fprintf(stderr, "WinHelp: %s %u\n", helpFile ? helpFile : "", command);
    return TRUE;
}
