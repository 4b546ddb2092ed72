// The band of five buttons above the pane: Finger, WhoIs, AddBk, Clear and Cancel.
#pragma once

#include "platform/types.h"

// Creates the buttons (Cancel first, as the tab order has always been) into the band.
void CreateToolbar(HWND mainWindow, HINSTANCE instance);
// Finger, WhoIs and AddBk enabled exactly when enable is non-zero, Cancel exactly when it is 0.
void SetToolbarState(int enable);
void PaintToolbarBand(HWND mainWindow, HDC dc);
// The band's fill covers the buttons, which must paint themselves again on top.
void RepaintToolbarButtons();
