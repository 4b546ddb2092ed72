/*
 * Describes the Setup, About and Cancel Printing boxes as constant data, which the resource module
 * refers to by address. Their dialog procedures find the controls by the ids given here, so an id
 * must be changed in both places. Controls with empty text are filled when the box opens. The
 * Setup check boxes are of the automatic kind and flip themselves, so the procedure only sets them
 * at opening and reads them on Ok.
 */
#include "resources/kestrova/settings_dialog_templates.h"

#include "platform/controls.h"
#include "platform/window.h"

// clang-format off

const DialogTemplate SETUP_DIALOG{
    DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, 91, 25, 178, 144, "Kestrova Setup", nullptr, 0,
    {
        {"BUTTON", "WhoIs Options", 103, BS_GROUPBOX, 7, 41, 163, 50},
        {"COMBOBOX", "", 2008, CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP, 60, 55, 106, 46},
        {"STATIC", "Default Host", -1, SS_LEFT, 12, 57, 42, 8},
        {"BUTTON", "Ok", IDOK, BS_PUSHBUTTON | WS_TABSTOP, 58, 127, 32, 13},
        {"BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 90, 127, 30, 13},
        {"BUTTON", "Finger Options", 104, BS_GROUPBOX, 7, 4, 163, 30},
        {"BUTTON", "Maintain Query History", 2012, BS_AUTOCHECKBOX | WS_TABSTOP, 13, 16, 88, 12},
        // Beyond the original dialog: both boxes are off by default.
        {"BUTTON", "Follow WhoIs referrals", 2017, BS_AUTOCHECKBOX | WS_TABSTOP, 13, 73, 120, 12},
        {"BUTTON", "Reply Options", 105, BS_GROUPBOX, 7, 95, 163, 27},
        {"BUTTON", "Show replies as UTF-8", 2018, BS_AUTOCHECKBOX | WS_TABSTOP, 13, 106, 120, 12},
    },
};

// The icon control names the icon resource; the box has no system menu, so Esc cannot close it.
const DialogTemplate ABOUT_DIALOG{
    DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION, 40, 20, 232, 192, "About Kestrova", "MS Sans Serif", 8,
    {
        {"STATIC", "Kestrova", -1, SS_ICON, 11, 15, 18, 20},
        {"STATIC", "", 2007, SS_CENTER, 68, 9, 96, 8},
        {"STATIC", "", 2011, SS_CENTER | SS_NOPREFIX, 32, 40, 168, 8},
        {"BUTTON", "Ok", IDOK, BS_PUSHBUTTON | WS_GROUP | WS_TABSTOP, 100, 167, 31, 17},
    },
};

// This box is created with CreateDialog, which shows a window only if its template has WS_VISIBLE.
// Enter presses the default button, and PRINTDLGPROC takes any command as a cancellation.
const DialogTemplate PRINT_CANCEL_DIALOG{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 40, 40, 120, 40, "Kestrova", nullptr, 0,
    {
        {"STATIC", "Cancel Printing", -1, SS_CENTER, 30, 6, 60, 12},
        {"BUTTON", "Cancel", IDCANCEL, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 44, 22, 32, 14},
    },
};

// clang-format on
