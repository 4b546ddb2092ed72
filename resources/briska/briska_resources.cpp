/*
 * Supplies Briska's resources as one table built in code: a progress dialog, an icon and the
 * message texts. BriskaResources ties them together under the module name, with the dialog and
 * icon keyed by number.
 */
#include "resources/briska/briska_resources.h"

#include "platform/controls.h"
#include "resources/briska/setup_box_icon.h"

namespace {
// The single text line is centred in the 147 by 52 window: 1 + 145 + 1 units across and 21 + 10 +
// 21 down. It starts out empty.
const DialogTemplate progressTemplate = {
    WS_POPUP | WS_VISIBLE | DS_MODALFRAME | DS_SETFONT,
    0,
    0,
    147,
    52,
    "",
    "MS Sans Serif",
    8,
    {{"STATIC", "", IDC_PROGRESS_TEXT, WS_CHILD | WS_VISIBLE | WS_GROUP | SS_CENTER, 1, 21, 145, 10}},
};
}  // namespace

const ResourceModule& BriskaResources() {
    // Built once, on the first call, and kept until the program ends, so callers can hold the
    // reference. The strings are keyed by plain numbers that must agree with the IDS_ constants in
    // the header; a text's %s has to stay when its wording changes.
    static const ResourceModule module = {
        "BRISKA",
        {{MAKEINTRESOURCE(IDD_PROGRESS), &progressTemplate}},
        {},
        {},
        {{MAKEINTRESOURCE(IDI_BRISKA), SetupBoxIcon()}},
        {
            {1, "Setup could not initialize its setup files."},
            {2, "Error"},
            {3, "Could not load setup program."},
            {4, "Setup is initializing..."},
            {5, "Deleting files..."},
            {6, "Removing directories..."},
            {7, "%s Uninstaller"},
            {8, "Are you sure you want to remove %s from your system?"},
            {9, "Uninstall is complete!\nRemaining files will be removed when you restart Windows."},
            {10,
             "Uninstall not complete.\nFiles, folders or other elements of the program may remain on your "
             "system."},
            {11, "Uninstall complete!"},
            {12, "This program is missing required information."},
            {13,
             "The setup files are damaged: %s differs from the package's manifest. Nothing was installed."},
            {14, "Setup could not make the directory %s."},
            {15, "Setup could not unpack into %s: it is not a directory."},
            {16, "Setup could not write into the directory %s."},
            {17, "Setup could not put %s in place."},
        },
    };
    return module;
}
