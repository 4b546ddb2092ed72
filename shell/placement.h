// Where the client's dialogs appear.
#pragma once

#include "platform/types.h"

// Moves a dialog over the centre of the main window's client area (top-left when minimized).
void PlaceDialog(HWND dialog, int verticalOffset);
