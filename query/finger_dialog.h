// The Finger dialog "DLGFINGER": address, long output, logged-in watch and its frequency.
#pragma once

#include "platform/types.h"

constexpr int ID_FINGER_ADDRESS = 2002;
constexpr int ID_LONG_OUTPUT = 2013;
constexpr int ID_NOTIFY = 2014;
constexpr int ID_FREQUENCY = 2016;

BOOL FINGERDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
