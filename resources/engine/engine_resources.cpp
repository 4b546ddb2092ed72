/*
 * Supplies the engine's resources as one table: the install dialog, looked up by the name
 * "DLGINSTALL", and the message texts under their IDS_ constants.
 */
#include "resources/engine/engine_resources.h"

#include "platform/controls.h"

namespace {
// The read-only text, the target field and the Cancel button all end at 254, leaving a margin of 6
// in the width of 260: 6 + 248, 58 + 196 and 204 + 50. Moving one means moving the others.
const DialogTemplate installTemplate = {
    WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
    0,
    0,
    260,
    232,
    "Setup",
    "MS Sans Serif",
    8,
    {
        {BANNER_CLASS, "", IDC_BANNER, 0, 49, 6, 161, 75},
        {"EDIT", "", IDC_README, WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL, 6, 86,
         248, 88},
        {"STATIC", "&Install to:", IDC_TARGET_LABEL, SS_LEFT, 6, 182, 50, 10},
        {"EDIT", "", IDC_TARGET, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 58, 180, 196, 12},
        {"BUTTON", "Install", IDOK, WS_TABSTOP | BS_DEFPUSHBUTTON, 146, 210, 50, 14},
        {"BUTTON", "Cancel", IDCANCEL, WS_TABSTOP | BS_PUSHBUTTON, 204, 210, 50, 14},
    },
};
}  // namespace

const ResourceModule& EngineResources() {
    // Built on the first call and shared by later ones. Where a text has several %s, their order
    // is fixed by the wording: IDS_INSTALLED takes what was installed, then where, and
    // IDS_NOT_ON_PATH ends with the line to add.
    static const ResourceModule module = {
        "VELDOR",
        {{"DLGINSTALL", &installTemplate}},
        {},
        {},
        {},
        {
            {IDS_MISSING_INFORMATION, "This program is missing required information."},
            {IDS_SETUP_CAPTION, "%s Setup"},
            {IDS_INSTALLED, "%s has been installed in %s."},
            {IDS_NOT_INSTALLED, "Could not install %s."},
            {IDS_NOT_ON_PATH,
             "%s is not on your PATH, so a shell does not find %s by name. Add this line to ~/.profile "
             "and log in again:\n    %s"},
        },
    };
    return module;
}
