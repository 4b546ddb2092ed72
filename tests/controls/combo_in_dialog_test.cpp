/*
 * Runs a modal dialog holding a sorted drop-down combo box on scripted keystrokes and checks which
 * keys the list takes and which reach the dialog. The keys have to be queued first, because
 * DialogBoxIndirectParam returns only once the dialog has ended. On OK or Cancel the dialog
 * procedure saves the combo's selection in chosenIndex, which the tests read afterwards together
 * with the dialog result.
 */
#include <gtest/gtest.h>

#include "platform/dialog.h"
#include "platform/testing/driver.h"
#include "tests/controls/control_host.h"

using namespace controltest;

namespace {

constexpr int SERVER = 2006;
LRESULT chosenIndex = -2;

BOOL ServerDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
    switch (msg) {
        case WM_INITDIALOG:
            for (const char* s : {"rs.internic.net", "whois.arin.net", "whois.ripe.net"})
                SendDlgItemMessage(dialog, SERVER, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
            // Starting on entry 0 lets a single Down land on 1, the index both tests expect.
            SendDlgItemMessage(dialog, SERVER, CB_SETCURSEL, 0, 0);
            return TRUE;
        case WM_COMMAND:
            if (wParam == IDOK || wParam == IDCANCEL) {
                // The selection has to be read here, while the combo still exists; after the
                // dialog ends there is no control to ask.
                chosenIndex = SendDlgItemMessage(dialog, SERVER, CB_GETCURSEL, 0, 0);
                EndDialog(dialog, static_cast<int>(wParam));
                return TRUE;
            }
            return FALSE;
        default: return FALSE;
    }
}

const DialogTemplate SERVER_DIALOG = {
    WS_POPUP | WS_CAPTION | DS_MODALFRAME,
    10,
    10,
    200,
    80,
    "Servers",
    nullptr,
    0,
    {
        {"COMBOBOX", "", SERVER, CBS_DROPDOWN | CBS_SORT | WS_VSCROLL | WS_TABSTOP, 8, 8, 120, 60},
        {"BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 140, 8, 50, 14},
        {"BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 140, 26, 50, 14},
    }};

TEST(ComboBoxInDialog, EnterAndEscCloseAnOpenListWithoutEndingTheDialog) {
    ControlHost host;
    platform::driver::Queue("key F4\nkey Down\nkey Enter\nkey Esc\n");
    int result = DialogBoxIndirectParam(0, &SERVER_DIALOG, host.Window(), ServerDlgProc, 0);
    // Enter chose the entry and closed the list; Esc, with the list closed, cancelled the dialog.
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(chosenIndex, 1);
}

TEST(ComboBoxInDialog, EnterWithTheListClosedPressesTheDefaultButton) {
    ControlHost host;
    // Without F4 the list stays closed, so Down moves the selection directly from 0 to 1 and Enter
    // goes to the default button.
    platform::driver::Queue("key Down\nkey Enter\n");
    int result = DialogBoxIndirectParam(0, &SERVER_DIALOG, host.Window(), ServerDlgProc, 0);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(chosenIndex, 1);
}

}  // namespace
