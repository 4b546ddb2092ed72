// FindText: the modeless Find dialog. Find Next and the dialog's end reach the owner as the
// registered "commdlg_FindReplace" message with the request record in lParam.
#include <map>

#include "platform/commdlg.h"
#include "platform/commdlg/extended_error.h"
#include "platform/controls.h"

namespace {

using platform::commdlg::SetExtendedError;

// Flags that change the layout rather than only a control's state. TemplateFor uses these bits as
// its key, so at most eight templates are built.
constexpr int FIND_WHAT = 1152;
constexpr int WHOLE_WORD = 1040;
constexpr int MATCH_CASE = 1041;
constexpr int DIRECTION = 1072;
constexpr int UP = 1056;
constexpr int DOWN = 1057;
constexpr DWORD HIDE_FLAGS = FR_HIDEUPDOWN | FR_HIDEMATCHCASE | FR_HIDEWHOLEWORD;

// Finds the caller's record for an open dialog. The map borrows the pointers, so the record and
// its text buffer must stay alive until the dialog ends. An entry exists from OnInitDialog until
// Close or WM_DESTROY.
std::map<HWND, FINDREPLACE*>& Requests() {
    static std::map<HWND, FINDREPLACE*> requests;
    return requests;
}

// Registers the string once. An owner that registers the same string gets the same number and can
// compare it with incoming messages.
UINT FindMessage() {
    static UINT message = RegisterWindowMessage(FINDMSGSTRING);
    return message;
}

// One template for each combination of hidden choices; a dialog reads its template while it lives.
const DialogTemplate& TemplateFor(DWORD flags) {
    // Inserting into a std::map does not move its other elements, so the references handed out
    // stay valid while later calls add templates for other combinations.
    static std::map<DWORD, DialogTemplate> templates;
    DWORD hidden = flags & HIDE_FLAGS;
    auto found = templates.find(hidden);
    if (found != templates.end()) return found->second;
    // False only when all three choices are hidden. The dialog then shrinks from 62 to 42 units,
    // as there is no lower row; hiding just the direction group keeps 62.
    bool choices = hidden != HIDE_FLAGS;
    DialogTemplate t{WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                     30,
                     73,
                     236,
                     static_cast<short>(choices ? 62 : 42),
                     "Find",
                     nullptr,
                     0,
                     {}};
    t.items.push_back({"STATIC", "Fi&nd what:", -1, SS_LEFT, 4, 8, 42, 8});
    t.items.push_back(
        {"EDIT", "", FIND_WHAT, WS_BORDER | WS_GROUP | WS_TABSTOP | ES_AUTOHSCROLL, 47, 7, 128, 12});
    if (!(hidden & FR_HIDEWHOLEWORD))
        t.items.push_back({"BUTTON", "Match &Whole Word Only", WHOLE_WORD,
                           BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP, 4, 26, 100, 12});
    if (!(hidden & FR_HIDEMATCHCASE))
        t.items.push_back({"BUTTON", "Match &Case", MATCH_CASE, BS_AUTOCHECKBOX | WS_TABSTOP, 4, 42, 64, 12});
    if (!(hidden & FR_HIDEUPDOWN)) {
        t.items.push_back({"BUTTON", "Direction", DIRECTION, BS_GROUPBOX | WS_GROUP, 107, 26, 68, 28});
        // WS_GROUP on Up opens the radio group and Down goes without it, so the two exclude each
        // other.
        t.items.push_back({"BUTTON", "&Up", UP, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 111, 38, 20, 12});
        t.items.push_back({"BUTTON", "&Down", DOWN, BS_AUTORADIOBUTTON, 138, 38, 30, 12});
    }
    t.items.push_back(
        {"BUTTON", "&Find Next", IDOK, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 182, 5, 50, 14});
    t.items.push_back({"BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 182, 23, 50, 14});
    return templates.emplace(hidden, std::move(t)).first->second;
}

// Must run whenever the text may have changed: once at the start and again on each EN_CHANGE.
void EnableFindNext(HWND dialog) {
    EnableWindow(GetDlgItem(dialog, IDOK), GetWindowTextLength(GetDlgItem(dialog, FIND_WHAT)) > 0);
}

DWORD ChoicesOf(HWND dialog) {
    DWORD flags = 0;
    if (IsDlgButtonChecked(dialog, DOWN)) flags |= FR_DOWN;
    if (IsDlgButtonChecked(dialog, MATCH_CASE)) flags |= FR_MATCHCASE;
    if (IsDlgButtonChecked(dialog, WHOLE_WORD)) flags |= FR_WHOLEWORD;
    return flags;
}

// Replaces the outcome and choice bits of the previous report and keeps the caller's other bits,
// such as the hook and hide flags. With FR_DOWN | FR_FINDNEXT stored, a closing report with only
// match case ticked leaves FR_MATCHCASE | FR_DIALOGTERM. SendMessage returns after the owner has
// handled the message, so the owner reads the record as it was at this event.
void Report(FINDREPLACE* request, DWORD event, DWORD choices) {
    constexpr DWORD OUTCOMES = FR_FINDNEXT | FR_REPLACE | FR_REPLACEALL | FR_DIALOGTERM;
    constexpr DWORD CHOICES = FR_DOWN | FR_MATCHCASE | FR_WHOLEWORD;
    request->Flags = (request->Flags & ~(OUTCOMES | CHOICES)) | choices | event;
    SendMessage(request->hwndOwner, FindMessage(), 0, reinterpret_cast<LPARAM>(request));
}

BOOL OnInitDialog(HWND dialog, FINDREPLACE* request) {
    // Comes before the controls are filled, so that a notification they send while being set up
    // already finds its request in FindDlgProc.
    Requests()[dialog] = request;
    HWND edit = GetDlgItem(dialog, FIND_WHAT);
    // Keeps one place for the terminating null: a buffer of 80 takes 79 typed characters. FindText
    // has already turned away a length of 0, which would make this negative.
    SendMessage(edit, EM_LIMITTEXT, static_cast<WPARAM>(request->wFindWhatLen - 1), 0);
    SetWindowText(edit, request->lpstrFindWhat);
    CheckRadioButton(dialog, UP, DOWN, (request->Flags & FR_DOWN) ? DOWN : UP);
    CheckDlgButton(dialog, MATCH_CASE, (request->Flags & FR_MATCHCASE) ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, WHOLE_WORD, (request->Flags & FR_WHOLEWORD) ? BST_CHECKED : BST_UNCHECKED);
    // The FR_NO... flags grey a choice but leave it visible with its initial state, which
    // ChoicesOf still reports. The FR_HIDE... flags leave the control out of the template.
    if (request->Flags & FR_NOUPDOWN) {
        EnableWindow(GetDlgItem(dialog, UP), FALSE);
        EnableWindow(GetDlgItem(dialog, DOWN), FALSE);
    }
    if (request->Flags & FR_NOMATCHCASE) EnableWindow(GetDlgItem(dialog, MATCH_CASE), FALSE);
    if (request->Flags & FR_NOWHOLEWORD) EnableWindow(GetDlgItem(dialog, WHOLE_WORD), FALSE);
    EnableFindNext(dialog);
    SetFocus(edit);
    SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
    return FALSE;  // the focus is set
}

// An empty field returns before the record is touched. Otherwise the text goes into the caller's
// buffer before Report, because the owner reads it while handling the message. The dialog stays
// open for the next search.
void OnFindNext(HWND dialog, FINDREPLACE* request) {
    HWND edit = GetDlgItem(dialog, FIND_WHAT);
    if (GetWindowTextLength(edit) == 0) return;
    GetWindowText(edit, request->lpstrFindWhat, request->wFindWhatLen);
    Report(request, FR_FINDNEXT, ChoicesOf(dialog));
}

void Close(HWND dialog, FINDREPLACE* request) {
    DWORD choices = ChoicesOf(dialog);
    // The entry goes before the owner is told. The owner may free the record on FR_DIALOGTERM, and
    // the WM_DESTROY that DestroyWindow sends then finds no entry and cannot reach the freed
    // record.
    Requests().erase(dialog);
    Report(request, FR_DIALOGTERM, choices);
    DestroyWindow(dialog);
}

// Routes the dialog's messages. At WM_INITDIALOG the hook runs after the controls are set and its
// answer is ignored; for later messages it runs first, and a nonzero answer ends the handling
// here.
BOOL FindDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        auto* request = reinterpret_cast<FINDREPLACE*>(lParam);
        BOOL result = OnInitDialog(dialog, request);
        if ((request->Flags & FR_ENABLEHOOK) && request->lpfnHook)
            request->lpfnHook(dialog, msg, wParam, lParam);
        return result;
    }
    auto found = Requests().find(dialog);
    // Messages that arrive before WM_INITDIALOG or after Close has erased the entry get the
    // default handling.
    if (found == Requests().end()) return FALSE;
    FINDREPLACE* request = found->second;
    if ((request->Flags & FR_ENABLEHOOK) && request->lpfnHook &&
        request->lpfnHook(dialog, msg, wParam, lParam))
        return TRUE;
    switch (msg) {
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDOK: OnFindNext(dialog, request); return TRUE;
                case IDCANCEL: Close(dialog, request); return TRUE;
                case FIND_WHAT:
                    // The notification code is taken from the high word of lParam, the control's
                    // id from the low word of wParam.
                    if (HIWORD(static_cast<std::uintptr_t>(lParam)) == EN_CHANGE) EnableFindNext(dialog);
                    return TRUE;
                default: return FALSE;
            }
        case WM_CLOSE: Close(dialog, request); return TRUE;
        // Reached when the window is destroyed without Close, for instance together with its
        // owner. The entry is dropped so that no stale pointer stays in the map; this path sends
        // no FR_DIALOGTERM.
        case WM_DESTROY: Requests().erase(dialog); return FALSE;
        default: return FALSE;
    }
}

}  // namespace

// Returns as soon as the dialog is shown, with its window or with 0 and an extended error. A live
// owner is required because the results are sent to it as messages.
HWND FindText(FINDREPLACE* request) {
    if (!request || !request->lpstrFindWhat || !IsWindow(request->hwndOwner)) {
        SetExtendedError(platform::commdlg::CDERR_INITIALIZATION);
        return 0;
    }
    if (request->wFindWhatLen == 0) {
        SetExtendedError(platform::commdlg::FRERR_BUFFERLENGTHZERO);
        return 0;
    }
    SetExtendedError(0);
    FindMessage();
    HWND dialog =
        CreateDialogIndirectParam(request->hInstance, &TemplateFor(request->Flags), request->hwndOwner,
                                  FindDlgProc, reinterpret_cast<LPARAM>(request));
    if (!dialog) {
        SetExtendedError(platform::commdlg::CDERR_INITIALIZATION);
        return 0;
    }
    // The template carries no WS_VISIBLE, so the dialog appears only now, with its controls
    // already filled.
    ShowWindow(dialog, SW_SHOW);
    return dialog;
}
