// Saving the pane's text to a file and printing it.
#pragma once

#include "platform/types.h"

// Writes the pane's characters exactly to the file; 1 on success, 0 on failure.
int SavePaneToFile(LPCSTR path);
// Placeholder until the Save As dialog is built: the File › Save As command.
int SaveAs(HWND owner);
// Placeholder until printing is built: the File › Print command.
int PrintPane(HINSTANCE instance, HWND owner, HWND pane);
