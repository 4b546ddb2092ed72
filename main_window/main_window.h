// The main window: its procedure and the command table.
#pragma once

#include "platform/types.h"

LRESULT WNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

void SetMenuItems(HMENU menu, int count, const UINT* ids, UINT flag);
