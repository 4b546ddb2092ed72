// The Print common dialog: the destination, copies and collate; a printer device context on OK.
#include "platform/print.h"

#include <array>
#include <string>

#include "platform/commdlg.h"
#include "platform/commdlg/extended_error.h"
#include "platform/commdlg/placement.h"
#include "platform/commdlg/print_destinations.h"
#include "platform/commdlg/unattended.h"
#include "platform/controls.h"
#include "platform/strings.h"

namespace {

using namespace platform::commdlg;

constexpr int ID_DESTINATIONS = 1136;
constexpr int ID_COPIES = 1154;
constexpr int ID_COLLATE = 1041;
// OnOk's message spells out this limit, so the two must change together.
constexpr UINT MOST_COPIES = 999;

const DialogTemplate PRINT_TEMPLATE = {
    DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    0,
    0,
    250,
    56,
    "Print",
    "Helv",
    8,
    {
        {"STATIC", "&Printer:", -1, SS_LEFT, 6, 6, 180, 9},
        {"COMBOBOX", "", ID_DESTINATIONS, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP, 6, 16, 180,
         80},
        {"STATIC", "&Copies:", -1, SS_LEFT, 6, 38, 32, 9},
        {"EDIT", "1", ID_COPIES, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP, 40, 36, 24, 12},
        {"BUTTON", "C&ollate Copies", ID_COLLATE, BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, 80, 37, 100, 10},
        {"BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 194, 6, 50, 14},
        {"BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 194, 24, 50, 14},
    }};

// Here the window keeps the caller's PRINTDLG itself, with no separate state. The result is null
// until OnInitDialog has run, which CallHook allows for.
PRINTDLG* Request(HWND dialog) {
    return reinterpret_cast<PRINTDLG*>(GetWindowLongPtr(dialog, GWL_USERDATA));
}

BOOL OnInitDialog(HWND dialog, PRINTDLG* request) {
    SetWindowLongPtr(dialog, GWL_USERDATA, reinterpret_cast<std::intptr_t>(request));
    CentreOverOwner(dialog, request->hwndOwner);
    // The PDF entry goes in first and the combo is unsorted, so index 0 means PDF and CUPS
    // destination i sits at i + 1. OnOk relies on this.
    SendDlgItemMessage(dialog, ID_DESTINATIONS, CB_ADDSTRING, 0,
                       reinterpret_cast<LPARAM>(PDF_FILE_DESTINATION));
    CupsDestinations cups = ListCupsDestinations();
    for (const std::string& name : cups.names)
        SendDlgItemMessage(dialog, ID_DESTINATIONS, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    // Without a default destination the index is -1 and the sum 0, which selects the PDF entry; a
    // default at 2 selects item 3.
    SendDlgItemMessage(dialog, ID_DESTINATIONS, CB_SETCURSEL, static_cast<WPARAM>(cups.defaultIndex + 1), 0);
    // A caller's 0 copies is shown as 1, the least that OnOk accepts.
    SetDlgItemInt(dialog, ID_COPIES, request->nCopies ? request->nCopies : 1, FALSE);
    CheckDlgButton(dialog, ID_COLLATE, (request->Flags & PD_COLLATE) ? BST_CHECKED : BST_UNCHECKED);
    SetFocus(GetDlgItem(dialog, ID_DESTINATIONS));
    return FALSE;
}

// Asks for the PDF file's name through the Save As dialog; false when the user cancels.
bool AskPdfPath(HWND dialog, std::string* path) {
    // Holds the proposed name on the way in and the full path on the way out. The path is copied
    // to the caller only after Save As has succeeded.
    std::array<char, 260> file{};
    platform::CopyText(file, "kestrova.pdf");
    OPENFILENAME save;
    save.lStructSize = sizeof save;
    save.hwndOwner = dialog;
    // Pairs of description and pattern, each ended by a null; the literal's own final null closes
    // the list.
    save.lpstrFilter = "PDF Files (*.PDF)\0*.pdf\0All Files (*.*)\0*.*\0";
    save.lpstrFile = file.data();
    save.nMaxFile = file.size();
    save.lpstrDefExt = "pdf";
    save.Flags = OFN_OVERWRITEPROMPT;
    if (!GetSaveFileName(&save)) return false;
    *path = file.data();
    return true;
}

// Validates everything before writing to the request. Each early return leaves the dialog open and
// the record unchanged, so the user can correct the entry or cancel.
void OnOk(HWND dialog) {
    PRINTDLG* request = Request(dialog);
    BOOL translated = FALSE;
    UINT copies = GetDlgItemInt(dialog, ID_COPIES, &translated, FALSE);
    // Refuses text that is not a number as well as 0 and 1000, and puts the focus back on the
    // field.
    if (!translated || copies < 1 || copies > MOST_COPIES) {
        MessageBox(dialog, "Type a number of copies from 1 to 999.", "Print", MB_OK | MB_ICONEXCLAMATION);
        SetFocus(GetDlgItem(dialog, ID_COPIES));
        return;
    }
    LRESULT chosen = SendDlgItemMessage(dialog, ID_DESTINATIONS, CB_GETCURSEL, 0, 0);
    // With nothing selected the job goes to the PDF entry.
    if (chosen == CB_ERR) chosen = 0;
    platform::PrinterDestination destination;
    if (chosen == 0) {
        // Cancelling Save As leads back to the Print dialog and does not end it.
        if (!AskPdfPath(dialog, &destination.name)) return;
    } else {
        std::array<char, 256> name{};
        LRESULT length =
            SendDlgItemMessage(dialog, ID_DESTINATIONS, CB_GETLBTEXTLEN, static_cast<WPARAM>(chosen), 0);
        // The name has to fit with its null, so 255 characters is the longest one fetched.
        if (length == CB_ERR || static_cast<std::size_t>(length) >= name.size()) return;
        SendDlgItemMessage(dialog, ID_DESTINATIONS, CB_GETLBTEXT, static_cast<WPARAM>(chosen),
                           reinterpret_cast<LPARAM>(name.data()));
        destination.kind = platform::PrinterDestination::Kind::Cups;
        destination.name = name.data();
    }
    HDC hdc = 0;
    // A device context is made only when the caller asked for one. It is created before the dialog
    // ends, so that after a failure the user can pick another printer.
    if (request->Flags & PD_RETURNDC) {
        hdc = platform::CreatePrinterDC(destination);
        if (!hdc) {
            MessageBox(dialog, "The printer could not be prepared.", "Print", MB_OK | MB_ICONEXCLAMATION);
            return;
        }
    }
    // From here on the caller holds the device context; it is 0 when PD_RETURNDC was not set.
    request->hDC = hdc;
    request->nCopies = static_cast<WORD>(copies);
    // Both bits are cleared first, because the request may carry them from the caller or an
    // earlier run and they should reflect this choice alone.
    request->Flags &= ~(PD_COLLATE | PD_PRINTTOFILE);
    if (IsDlgButtonChecked(dialog, ID_COLLATE)) request->Flags |= PD_COLLATE;
    if (destination.kind == platform::PrinterDestination::Kind::PdfFile) request->Flags |= PD_PRINTTOFILE;
    EndDialog(dialog, TRUE);
}

// Returns FALSE when there is no request yet, no hook flag or no hook, and the dialog then handles
// the message itself.
BOOL CallHook(PRINTDLG* request, HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!request || !(request->Flags & PD_ENABLEPRINTHOOK) || !request->lpfnPrintHook) return FALSE;
    return request->lpfnPrintHook(dialog, message, wParam, lParam) ? TRUE : FALSE;
}

BOOL PrintDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* request = reinterpret_cast<PRINTDLG*>(lParam);
        BOOL result = OnInitDialog(dialog, request);
        // The hook sees the controls already filled, and lParam is the caller's PRINTDLG. Its
        // answer does not change the result.
        CallHook(request, dialog, message, wParam, lParam);
        return result;
    }
    if (CallHook(Request(dialog), dialog, message, wParam, lParam)) return TRUE;
    switch (message) {
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDOK: OnOk(dialog); return TRUE;
                case IDCANCEL: EndDialog(dialog, FALSE); return TRUE;
            }
            return FALSE;
    }
    return FALSE;
}

}  // namespace

// Runs the dialog modally. TRUE means OK was accepted and the request holds the answers.
BOOL PrintDlg(PRINTDLG* request) {
    if (!request) return FALSE;
    if (AnswerAsCancelled("Print")) return FALSE;
    // Cleared before the dialog opens, so that after a cancel the caller does not find an old
    // handle here.
    request->hDC = 0;
    int result = DialogBoxIndirectParam(0, &PRINT_TEMPLATE, request->hwndOwner, PrintDialogProc,
                                        reinterpret_cast<LPARAM>(request));
    // Lets the caller tell a dialog that could not be created from one that was cancelled, which
    // leaves 0.
    SetExtendedError(result == -1 ? CDERR_INITIALIZATION : 0);
    return result == TRUE ? TRUE : FALSE;
}
