// The main window: its procedure, the command table, and the helpers other parts call.
#pragma once

#include "platform/types.h"

LRESULT WNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Moves a dialog over the centre of the main window's client area (top-left when minimized).
void PlaceDialog(HWND dialog, int verticalOffset);
// Finger, WhoIs and AddBk enabled exactly when enable is non-zero, Cancel exactly when it is 0.
void SetToolbarState(int enable);
void SetMenuItems(HMENU menu, int count, const UINT* ids, UINT flag);
