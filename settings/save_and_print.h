// Saving the pane's text to a file and printing it.
#pragma once

#include "platform/types.h"

// The File › Save As command: 1 when the file was written, 0 otherwise (Cancel included).
int SaveAs(HWND owner);
// Hook of the Save As dialog: places it over the main window.
UINT LPFNFILESAVE(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The File › Print command: 1 when the job ran to its end or nothing was to be printed, 0 after a
// failure or a cancellation.
int PrintPane(HINSTANCE instance, HWND owner, HWND pane);
// The Cancel Printing box.
BOOL PRINTDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Keeps the client's windows alive between pages; FALSE once the user has cancelled.
BOOL ABORTPROC(HDC printer, int code);
