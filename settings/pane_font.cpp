#include "settings/pane_font.h"

LOGFONT paneFont;
HFONT hPaneFont = 0;

void ReadPaneFont(HWND) {}

void ChoosePaneFont(HWND) {}

void ApplyPaneFont(HWND) {}
