// The output pane's font, kept in section [font] of the settings file as the fields of a LOGFONT.
#pragma once

#include "platform/gdi.h"
#include "platform/types.h"

// The settings keys of the LOGFONT's fields, in record order (the face name last).
inline constexpr const char* FONT_KEY_NAMES[] = {
    "height",    "width",   "escapement",   "orientation",   "weight",  "italic",         "underline",
    "strikeout", "charset", "outprecision", "clipprecision", "quality", "pitchandfamily", "facename",
};

// Reads section [font] (the system fixed font when its height is 0) and sets the font into the pane.
void ReadPaneFont(HWND pane);
// The common Font dialog on app.paneFont, fixed-pitch screen fonts only; returns the dialog's result.
BOOL ChoosePaneFont(HWND owner);
// Rebuilds the pane's font from app.paneFont, frees the old one and writes section [font].
void ApplyPaneFont(HWND pane);
void WritePaneFont();
