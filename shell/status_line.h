// The status line at the bottom of the main window, and the geometry of both bands.
#pragma once

#include "platform/types.h"

constexpr std::size_t STATUS_TEXT_SIZE = 256;

// Makes hStatusFont and sets border and bandHeight.
void InitStatusLine(HWND mainWindow);
// Keeps the text (cut to 255 characters) and draws it at once.
void SetStatusText(LPCSTR text);
LPCSTR CurrentStatusText();
void PaintStatusBand(HWND mainWindow, HDC dc);
