// The status line at the bottom of the main window, and the geometry of both bands.
#pragma once

#include "platform/types.h"

constexpr std::size_t STATUS_TEXT_SIZE = 256;

// Makes hStatusFont and sets border and bandHeight.
void InitStatusLine(HWND mainWindow);
// Keeps the text (cut to 255 characters) and draws it at once.
void SetStatusText(LPCSTR text);
// Keeps the text as SetStatusText does but leaves the drawing to the window's next paint: for a
// text set far more often than anybody can read it (the count after every received block).
void SetStatusTextSoon(LPCSTR text);
LPCSTR CurrentStatusText();
void PaintStatusBand(HWND mainWindow, HDC dc);
