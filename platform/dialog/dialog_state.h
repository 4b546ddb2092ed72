// What the dialog manager keeps for each dialog window.
#pragma once

#include "platform/dialog.h"

namespace platform::dialogs {

struct DialogState {
    DLGPROC proc = nullptr;
    HFONT font = 0;             // the template's font (DS_SETFONT), owned by the dialog
    int baseX = 8, baseY = 16;  // dialog base units in pixels
    int defaultId = 0;          // 0: none set (Enter then gives IDOK)
    HWND lastFocus = 0;         // the control that had the focus when the dialog was last active
    bool modal = false;
    HWND disabledOwner = 0;  // the owner a modal dialog disabled while it runs
    bool ended = false;
    int result = 0;
};

// The state of a dialog window, null for other windows.
DialogState* StateOf(HWND dialog);

// The dialog class, registered on first use.
LPCSTR DialogClassName();

// Converts template rectangles in dialog units to pixels with a dialog's base units.
RECT DialogUnitsToPixels(const DialogState& state, int x, int y, int cx, int cy);

// Gives a control the focus as the dialog manager does: an edit field's whole text is selected and
// the default push button follows the focus.
void SetDialogFocus(HWND dialog, HWND control);

// The dialog's child that holds (or is) `hwnd`: a combo box for its own edit field.
HWND DialogChildOf(HWND dialog, HWND hwnd);

}  // namespace platform::dialogs
