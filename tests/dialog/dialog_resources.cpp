/*
 * Holds the dialog, the recording procedure and the resource table that the dialog tests share.
 * Procedures append clicked ids to one list, which the fixtures clear before each test.
 */
#include "tests/dialog/dialog_resources.h"

#include "platform/controls.h"
#include "tests/dialog/platform_test_main.h"

// The order of the items is the Tab order, and the label stands directly before the edit so that
// its mnemonic leads there.
const DialogTemplate kTestDialog{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    10,
    10,
    200,
    100,
    "Test",
    nullptr,
    0,
    {
        {"STATIC", "&Name:", -1, SS_LEFT, 4, 4, 40, 8},
        {"EDIT", "initial", ID_NAME, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 44, 4, 100, 12},
        {"BUTTON", "&Verbose", ID_VERBOSE, BS_AUTOCHECKBOX | WS_TABSTOP, 4, 20, 60, 10},
        {"BUTTON", "Disabled", ID_DISABLED, BS_PUSHBUTTON | WS_TABSTOP | WS_DISABLED, 4, 34, 60, 14},
        {"STATIC", "no tab", ID_NOTE, SS_LEFT, 4, 50, 60, 8},
        {"BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 20, 80, 40, 14},
        {"BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 70, 80, 40, 14},
        {"BUTTON", "&Help", ID_HELP, BS_PUSHBUTTON | WS_TABSTOP, 120, 80, 40, 14},
    }};

std::vector<int>& RecordedCommands() {
    static std::vector<int> commands;
    return commands;
}

BOOL RecordingDialogProc(HWND, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        // TRUE leaves the first focus to the dialog manager.
        case WM_INITDIALOG: return TRUE;
        case WM_COMMAND:
            if (HIWORD(lParam) != BN_CLICKED) return FALSE;  // edit notifications
            RecordedCommands().push_back(LOWORD(wParam));
            return TRUE;
        default: return FALSE;
    }
}

const ResourceModule& TestResources() {
    // "TEST" is the name CreateDialog looks up.
    static const ResourceModule resources{"DLGTEST", {{ResourceName("TEST"), &kTestDialog}}, {}, {}, {}, {}};
    return resources;
}
