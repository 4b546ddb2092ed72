// The About box and the help commands.
#pragma once

#include "platform/types.h"

constexpr int ID_VERSION_LINE = 2007;
constexpr int ID_WINSOCK_LINE = 2011;

BOOL ABOUTDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Help › About.
void OpenAboutBox();
// Help › Index and Help › Commands.
void ShowHelpIndex();
// Help › Using help and F1.
void ShowHelpOnHelp();
