/*
 * Shows the About box and opens the help files through WinHelp. The box's template leaves the
 * version and Winsock lines empty, and they are filled while it initialises, the latter from
 * app.wsaData.
 */
#include "settings/about_and_help.h"

#include <array>

#include "platform/dialog.h"
#include "platform/help.h"
#include "platform/strings.h"
#include "shell/app_state.h"
#include "shell/placement.h"

namespace {

// The Winsock line's buffer; a longer description is cut to it.
constexpr std::size_t WINSOCK_LINE_SIZE = 180;

BOOL OnInitDialog(HWND dialog) {
    SetDlgItemText(dialog, ID_VERSION_LINE, "Kestrova v1.7");
    std::array<char, WINSOCK_LINE_SIZE> winsock{};
    platform::FormatText(winsock, "Winsock: %s", app.wsaData.szDescription);
    SetDlgItemText(dialog, ID_WINSOCK_LINE, winsock.data());
    PlaceDialog(dialog, 0);
    // TRUE lets the dialog manager give the focus to the first tab stop, here Ok.
    return TRUE;
}

// Only Ok (or Enter) closes the box; Esc is left unanswered.
BOOL OnCommand(HWND dialog, WPARAM id) {
    if (id != IDOK) return FALSE;
    EndDialog(dialog, 0);
    return TRUE;
}

}  // namespace

BOOL ABOUTDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG: return OnInitDialog(dialog);
        case WM_COMMAND: return OnCommand(dialog, wParam);
        default: return FALSE;
    }
}

void OpenAboutBox() {
    // OnCommand ends the box with 0, so -1 can only mean that it could not be created.
    if (DialogBox(app.hInstance, "DLGABOUT", app.hMainWindow, ABOUTDLGPROC) == -1)
        MessageBox(app.hMainWindow, "Error creating About Dialog", "KESTROVA", MB_ICONEXCLAMATION);
}

void ShowHelpIndex() {
    WinHelp(app.hMainWindow, "kestrova.hlp", HELP_INDEX, 0);
}

void ShowHelpOnHelp() {
    WinHelp(app.hMainWindow, "winhelp.hlp", HELP_HELPONHELP, 0);
}
