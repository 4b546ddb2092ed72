// The output pane's font, kept in section [font] of the settings file.
#pragma once

#include "platform/gdi.h"
#include "platform/types.h"

extern LOGFONT paneFont;
extern HFONT hPaneFont;

// Placeholder until the font selection is built: reads the pane's font at window creation.
void ReadPaneFont(HWND pane);
// Placeholder until the font selection is built: the Options › Font command.
void ChoosePaneFont(HWND pane);
// Placeholder until the font selection is built: applies paneFont to the pane.
void ApplyPaneFont(HWND pane);
