// The main window's placement and the history switch (section [kestrova], app.WindowSettings),
// in dialog units.
#pragma once

#include "platform/types.h"
#include "shell/app_state.h"

void ReadWindowSettings();
void WriteWindowSettings();
void CaptureWindowPlacement(HWND mainWindow);

// The 16-bit conversions between the record and pixels (products wrap at 16 bits, divisions
// truncate toward zero).
RECT PlacementToWindowRect(const WindowSettingsRecord& placement, short baseX, short baseY);
void WindowRectToPlacement(const RECT& rect, short baseX, short baseY, WindowSettingsRecord* placement);

// A stored rectangle (pixels) that is empty, smaller than a window can be worked with, or wholly
// off the screen cannot be used: the window then opens at the defaults, which the next close
// stores in its place. Every usable rectangle keeps the 16-bit arithmetic above.
bool UsableWindowRect(const RECT& rect, int screenWidth, int screenHeight);
void UseDefaultPlacement();
