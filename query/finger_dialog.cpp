/*
 * Runs the dialog that asks for a finger address and starts the query. The address field is
 * created when the dialog opens, since the history setting decides between a combo box and a plain
 * edit field. Both kinds carry the same control id, so OK reads either one alike. OK finishes its
 * work with the controls, ends the dialog and only then starts the query.
 */
#include "query/finger_dialog.h"

#include <array>

#include "platform/controls.h"
#include "platform/dialog.h"
#include "query/finger_options.h"
#include "query/finger_query.h"
#include "shell/app_state.h"
#include "shell/command_ids.h"
#include "shell/host_lists.h"
#include "shell/placement.h"
#include "shell/window_settings.h"

namespace {

constexpr char HISTORY_SECTION[] = "__History__";

bool HistoryOn() {
    return app.WindowSettings.history != 0;
}

HWND CreateAddressField(HWND dialog) {
    // Dialog units become pixels here. Multiplying before dividing loses less to rounding: with
    // baseX 9, 7 * 9 / 4 is 15, while 7 * (9 / 4) would be 14.
    int x = 7 * app.baseX / 4;
    int y = 16 * app.baseY / 8;
    int width = 182 * app.baseX / 4;
    HINSTANCE instance = app.hInstance;
    if (HistoryOn()) {
        return CreateWindow("COMBOBOX", "",
                            WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL,
                            x, y, width, 54 * app.baseY / 8, dialog, static_cast<HMENU>(ID_FINGER_ADDRESS),
                            instance, nullptr);
    }
    return CreateWindow("EDIT", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, x, y,
                        width, 12 * app.baseY / 8, dialog, static_cast<HMENU>(ID_FINGER_ADDRESS), instance,
                        nullptr);
}

BOOL OnInitDialog(HWND dialog) {
    PlaceDialog(dialog, 0);
    FillFrequencies(dialog);
    HWND field = CreateAddressField(dialog);
    if (HistoryOn()) LoadHostList(dialog, HISTORY_SECTION, ID_FINGER_ADDRESS, CB_INSERTSTRING);
    SetFocus(field);
    // FALSE keeps the focus set above; TRUE would let the dialog manager choose the control.
    return FALSE;
}

BOOL OnOk(HWND dialog) {
    // Holds 255 characters and the terminator; the copy outlives the dialog's field.
    std::array<char, 256> address{};
    GetDlgItemText(dialog, ID_FINGER_ADDRESS, address.data(), static_cast<int>(address.size()));
    if (HistoryOn()) RecordInHistory(dialog, HISTORY_SECTION, ID_FINGER_ADDRESS, address.data());
    StartWatchIfChosen(dialog);
    EndDialog(dialog, 0);
    // Set before the query starts: CancelQuery clears it, and setting it afterwards could undo a
    // cancel.
    app.busy = 1;
    app.queryKind = 0;
    PostMessage(app.hMainWindow, WM_COMMAND, CMD_REFRESH_TOOLBAR, 0);
    SetWindowText(app.hMainWindow, "Kestrova (Finger)");
    SplitFingerAddress(address.data());
    // Updates the cursor at once after a failed start, without waiting for a mouse move.
    if (StartFinger() == -1) SendMessage(app.hMainWindow, WM_SETCURSOR, app.hMainWindow, 0);
    return TRUE;
}

BOOL OnCancel(HWND dialog) {
    EndDialog(dialog, 0);
    return TRUE;
}

BOOL OnCommand(HWND dialog, WPARAM id) {
    switch (id) {
        case IDOK: return OnOk(dialog);
        case IDCANCEL: return OnCancel(dialog);
        case ID_LONG_OUTPUT: return ToggleFingerMode(dialog, MODE_LONG, ID_LONG_OUTPUT, ID_NOTIFY);
        case ID_NOTIFY: return ToggleFingerMode(dialog, MODE_NOTIFY, ID_NOTIFY, ID_LONG_OUTPUT);
        default: return FALSE;
    }
}

}  // namespace

BOOL FINGERDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG: return OnInitDialog(dialog);
        case WM_COMMAND: return OnCommand(dialog, wParam);
        default: return FALSE;
    }
}
