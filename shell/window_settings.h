// The main window's placement and the history switch (section [kestrova]), in dialog units.
#pragma once

#include "platform/types.h"

struct WindowSettingsRecord {
    short left = 20;
    short top = 20;
    short right = 280;   // the width, not the right edge
    short bottom = 175;  // the height, not the bottom edge
    short history = 1;
};

extern WindowSettingsRecord WindowSettings;
// While non-zero, moves and size changes of the main window update the placement.
extern short trackPlacement;

void ReadWindowSettings();
void WriteWindowSettings();
void CaptureWindowPlacement(HWND mainWindow);

// The 16-bit conversions between the record and pixels (products wrap at 16 bits, divisions
// truncate toward zero).
RECT PlacementToWindowRect(const WindowSettingsRecord& placement, short baseX, short baseY);
void WindowRectToPlacement(const RECT& rect, short baseX, short baseY, WindowSettingsRecord* placement);
