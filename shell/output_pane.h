// The output pane (a read-only multi-line edit control with its own text store), the five
// toolbar buttons above it, and the pane's commands: append, clear, copy, select all, find, save.
#pragma once

#include "platform/types.h"

constexpr DWORD PANE_TEXT_STORE_SIZE = 64000;

int CreatePaneAndToolbar(HWND mainWindow, HINSTANCE instance, HGLOBAL textStore);
void AppendToPane(LPCSTR text);
void ClearPane();
void CopyPane();
void SelectAllPane();
void ShowFindDialog();
LRESULT OnFindMessage(LPARAM record);
int FindInPane(LPCSTR text);
WORD PaneTextLength();
// Writes the pane's characters exactly to the file; 1 on success, 0 on failure.
int SavePaneToFile(LPCSTR path);
// The same on the standard output (for "-s:-"); a terminal gets the control characters in
// their visible form.
int SavePaneToOutput();
// Characters the pane can still take; 0 once it is full.
WORD PaneRoomLeft();
