#include "settings/address_book.h"

#include <array>

#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/winsock.h"
#include "query/finger_dialog.h"
#include "query/finger_options.h"
#include "query/finger_query.h"
#include "shell/app_state.h"
#include "shell/command_ids.h"
#include "shell/host_lists.h"
#include "shell/placement.h"
#include "shell/settings_file.h"

namespace {

constexpr char ADDRESS_BOOK_SECTION[] = "__AddBk__";
// The list is loaded under the section's other spelling; names match without regard to case.
constexpr char ADDRESS_BOOK_SECTION_AS_LOADED[] = "__Addbk__";

// Whether a watch was on when the dialog opened: the check boxes flip MODE_NOTIFY while it is
// open, so the bit alone cannot tell a running watch from a click.
bool watchOnAtOpening = false;

int Units(int value, short base, int divisor) {
    return value * base / divisor;
}

void MoveButton(HWND dialog, int id, int x) {
    MoveWindow(GetDlgItem(dialog, id), Units(x, app.baseX, 4), Units(64, app.baseY, 8),
               Units(30, app.baseX, 4), Units(13, app.baseY, 8), TRUE);
}

void AddButton(HWND dialog, LPCSTR text, int id, int x) {
    CreateWindow("BUTTON", text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, Units(x, app.baseX, 4),
                 Units(64, app.baseY, 8), Units(30, app.baseX, 4), Units(13, app.baseY, 8), dialog,
                 static_cast<HMENU>(id), app.hInstance, nullptr);
}

HWND AddAddressBox(HWND dialog) {
    return CreateWindow(
        "COMBOBOX", "",
        WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | CBS_DROPDOWN | CBS_AUTOHSCROLL | CBS_OEMCONVERT,
        Units(7, app.baseX, 4), Units(16, app.baseY, 8), Units(182, app.baseX, 4), Units(54, app.baseY, 8),
        dialog, static_cast<HMENU>(ID_ADDRESS_BOOK_BOX), app.hInstance, nullptr);
}

BOOL OnInitDialog(HWND dialog) {
    SetWindowText(dialog, "Finger Address Book");
    PlaceDialog(dialog, 0);
    FillFrequencies(dialog);
    HWND box = AddAddressBox(dialog);
    MoveButton(dialog, IDOK, 39);
    MoveButton(dialog, IDCANCEL, 69);
    AddButton(dialog, "Add", ID_ADD_BUTTON, 98);
    AddButton(dialog, "Delete", ID_DELETE_BUTTON, 128);
    LoadHostList(dialog, ADDRESS_BOOK_SECTION_AS_LOADED, ID_ADDRESS_BOOK_BOX, CB_ADDSTRING);
    watchOnAtOpening = (app.modeFlags & MODE_NOTIFY) != 0;
    SetFocus(box);
    return FALSE;
}

// The engine serves one connection at a time, and a watch owns it between its queries.
bool EngineInUse() {
    return app.busy != 0 || WSAIsBlocking() || QuerySocketOpen() || watchOnAtOpening;
}

BOOL OnOk(HWND dialog) {
    std::array<char, 74> address{};
    GetDlgItemText(dialog, ID_ADDRESS_BOOK_BOX, address.data(), static_cast<int>(address.size()));
    if (address[0] == '\0') return TRUE;
    // Refused like the Finger command, but the dialog stays open: the list can still be edited.
    if (EngineInUse()) {
        MessageBeep(0);
        return TRUE;
    }
    app.busy = 1;
    app.queryKind = QUERY_FINGER;
    StartWatchIfChosen(dialog);
    EndDialog(dialog, 0);
    PostMessage(app.hMainWindow, WM_COMMAND, CMD_REFRESH_TOOLBAR, 0);
    SplitFingerAddress(address.data());
    StartFinger();
    return TRUE;
}

BOOL OnCancel(HWND dialog) {
    EndDialog(dialog, 0);
    return TRUE;
}

LRESULT FindEntry(HWND dialog, LPCSTR text) {
    return SendDlgItemMessage(dialog, ID_ADDRESS_BOOK_BOX, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                              reinterpret_cast<LPARAM>(text));
}

BOOL OnAdd(HWND dialog) {
    std::array<char, 75> address{};
    GetDlgItemText(dialog, ID_ADDRESS_BOOK_BOX, address.data(), static_cast<int>(address.size()));
    if (address[0] == '\0') return TRUE;
    if (FindEntry(dialog, address.data()) != CB_ERR) return TRUE;
    AppendHostEntry(dialog, ADDRESS_BOOK_SECTION, ID_ADDRESS_BOOK_BOX, address.data());
    return TRUE;
}

// The box shows the stored order reversed and the rewrite stores the box's order, so every
// deletion reverses the stored order of the entries that remain.
BOOL OnDelete(HWND dialog) {
    std::array<char, 74> address{};
    GetDlgItemText(dialog, ID_ADDRESS_BOOK_BOX, address.data(), static_cast<int>(address.size()));
    if (address[0] == '\0') return TRUE;
    LRESULT found = FindEntry(dialog, address.data());
    WPARAM index = 0;
    if (found != CB_ERR) {
        index = static_cast<WPARAM>(found);
        SendDlgItemMessage(dialog, ID_ADDRESS_BOOK_BOX, CB_DELETESTRING, index, 0);
        DeleteSettingsSection(ADDRESS_BOOK_SECTION);
        SaveHostList(dialog, ADDRESS_BOOK_SECTION, ID_ADDRESS_BOOK_BOX, -1);
    }
    if (SendDlgItemMessage(dialog, ID_ADDRESS_BOOK_BOX, CB_SETCURSEL, index, 0) == CB_ERR)
        SendDlgItemMessage(dialog, ID_ADDRESS_BOOK_BOX, CB_SETCURSEL, 0, 0);
    return TRUE;
}

BOOL OnCommand(HWND dialog, WPARAM id) {
    switch (id) {
        case IDOK: return OnOk(dialog);
        case IDCANCEL: return OnCancel(dialog);
        case ID_LONG_OUTPUT: return ToggleFingerMode(dialog, MODE_LONG, ID_LONG_OUTPUT, ID_NOTIFY);
        case ID_NOTIFY: return ToggleFingerMode(dialog, MODE_NOTIFY, ID_NOTIFY, ID_LONG_OUTPUT);
        case ID_ADD_BUTTON: return OnAdd(dialog);
        case ID_DELETE_BUTTON: return OnDelete(dialog);
        default: return FALSE;
    }
}

}  // namespace

BOOL ADDBOOKDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG: return OnInitDialog(dialog);
        case WM_COMMAND: return OnCommand(dialog, wParam);
        default: return FALSE;
    }
}

void OpenAddressBook() {
    DialogBox(app.hInstance, "DLGFINGER", app.hMainWindow, ADDBOOKDLGPROC);
}
