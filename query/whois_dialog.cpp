/*
 * Runs the WhoIs dialog: fills its server list, starts the query on OK and edits the stored list
 * on Save and Delete. WHOISDLGPROC passes each message to a handler, and WM_COMMAND goes on by
 * control id. OK hands over through app.busy and app.queryKind, which must be set before
 * StartWhois. The server list lives in the combo box while the dialog is open and in one settings
 * section between runs, which also holds the default server.
 */
#include "query/whois_dialog.h"

#include <array>

#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "query/whois_query.h"
#include "shell/app_state.h"
#include "shell/command_ids.h"
#include "shell/host_lists.h"
#include "shell/placement.h"
#include "shell/settings_file.h"

namespace {

// Both names denote one section, since section names match without regard to case.
constexpr char LIST_SECTION[] = "__WhoIs__";
constexpr char SECTION[] = "__Whois__";
// Counts the terminator, so a query or host of up to 79 characters is read whole.
constexpr int FIELD_CAPACITY = 80;

using Field = std::array<char, FIELD_CAPACITY>;

// Searches the whole list, as -1 starts at the first entry. The full text must match, without
// regard to case; the result is an index or CB_ERR.
LRESULT FindHost(HWND dialog, int controlId, LPCSTR host) {
    return SendDlgItemMessage(dialog, controlId, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                              reinterpret_cast<LPARAM>(host));
}

BOOL OnInitDialog(HWND dialog) {
    PlaceDialog(dialog, 0);
    LoadHostList(dialog, LIST_SECTION, ID_WHOIS_HOST, CB_ADDSTRING);
    // Has to follow LoadHostList, since the default is selected by looking it up among the loaded
    // entries.
    SelectDefaultWhoisHost(dialog, ID_WHOIS_HOST);
    return TRUE;
}

BOOL OnCtlColor(WPARAM wParam, LPARAM lParam) {
    // The high word of lParam tells which kind of control is about to be drawn, and wParam is its
    // device context.
    switch (HIWORD(static_cast<std::uintptr_t>(lParam))) {
        case CTLCOLOR_DLG:
        case CTLCOLOR_STATIC:
        case CTLCOLOR_BTN:
        case CTLCOLOR_LISTBOX:
            // Text is painted on its own background colour, so this is set along with the brush
            // that fills the rest of the control.
            SetBkColor(static_cast<HDC>(wParam), RGB(192, 192, 192));
            return app.hGreyBrush;
        default: return FALSE;
    }
}

BOOL OnOk(HWND dialog) {
    Field query{};
    Field host{};
    // Both fields are copied to local buffers before EndDialog, so the query does not depend on
    // the dialog's controls afterwards.
    GetDlgItemText(dialog, ID_WHOIS_QUERY, query.data(), FIELD_CAPACITY);
    GetDlgItemText(dialog, ID_WHOIS_HOST, host.data(), FIELD_CAPACITY);
    EndDialog(dialog, 0);
    SetWindowText(app.hMainWindow, "Kestrova (WhoIs)");
    app.busy = 1;
    app.queryKind = 1;
    PostMessage(app.hMainWindow, WM_COMMAND, CMD_REFRESH_TOOLBAR, 0);
    // When the connection fails, StartWhois has already set app.busy back to 0 by the time the
    // cursor message is sent.
    if (StartWhois(query.data(), host.data()) == -1)
        SendMessage(app.hMainWindow, WM_SETCURSOR, app.hMainWindow, 0);
    return TRUE;
}

BOOL OnCancel(HWND dialog) {
    EndDialog(dialog, 0);
    return TRUE;
}

BOOL OnSave(HWND dialog) {
    Field host{};
    GetDlgItemText(dialog, ID_WHOIS_HOST, host.data(), FIELD_CAPACITY);
    AppendHostEntry(dialog, SECTION, ID_WHOIS_HOST, host.data());
    return TRUE;
}

BOOL OnDelete(HWND dialog) {
    Field host{};
    GetDlgItemText(dialog, ID_WHOIS_HOST, host.data(), FIELD_CAPACITY);
    DeleteWhoisHost(dialog, host.data());
    return TRUE;
}

BOOL OnCommand(HWND dialog, WPARAM id) {
    switch (id) {
        case IDOK: return OnOk(dialog);
        case IDCANCEL: return OnCancel(dialog);
        case ID_WHOIS_SAVE: return OnSave(dialog);
        case ID_WHOIS_DELETE: return OnDelete(dialog);
        default: return FALSE;
    }
}

}  // namespace

BOOL WHOISDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: return OnInitDialog(dialog);
        case WM_CTLCOLOR: return OnCtlColor(wParam, lParam);
        case WM_COMMAND: return OnCommand(dialog, wParam);
        default: return FALSE;
    }
}

void SelectDefaultWhoisHost(HWND dialog, int controlId) {
    std::array<char, 120> server{};
    ReadSetting(SECTION, "default", DEFAULT_WHOIS_SERVER, server.data(), static_cast<int>(server.size()));
    LRESULT index = FindHost(dialog, controlId, server.data());
    // A default that is not in the list leaves the selection unchanged.
    if (index != CB_ERR) SendDlgItemMessage(dialog, controlId, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void DeleteWhoisHost(HWND dialog, LPCSTR host) {
    Field storedDefault{};
    // Read before the section is deleted below, because it may have to be written back.
    ReadSetting(SECTION, "default", "", storedDefault.data(), FIELD_CAPACITY);
    if (storedDefault[0] == '\0') return;
    LRESULT index = FindHost(dialog, ID_WHOIS_HOST, host);
    if (index != CB_ERR) {
        SendDlgItemMessage(dialog, ID_WHOIS_HOST, CB_DELETESTRING, static_cast<WPARAM>(index), 0);
    } else {
        // A host that was typed but is not listed removes nothing; the first entry is selected and
        // the section is still rewritten.
        index = 0;
    }
    // After a deletion the same index means the next entry. Of three hosts, deleting index 1
    // selects the former third; deleting index 2 leaves no entry there, so the call fails and
    // index 0 is selected instead.
    if (SendDlgItemMessage(dialog, ID_WHOIS_HOST, CB_SETCURSEL, static_cast<WPARAM>(index), 0) == CB_ERR) {
        SendDlgItemMessage(dialog, ID_WHOIS_HOST, CB_SETCURSEL, 0, 0);
    }
    DeleteSettingsSection(SECTION);
    FlushSettings();
    // Looked up after the removal, so a default that was itself deleted is not written back.
    if (FindHost(dialog, ID_WHOIS_HOST, storedDefault.data()) != CB_ERR) {
        WriteSetting(SECTION, "default", storedDefault.data());
    }
    SaveHostList(dialog, SECTION, ID_WHOIS_HOST, -1);
}
