// The Save As common dialog: a directory list, the files the chosen filter matches, a name field.
#include <string>
#include <vector>

#include "platform/commdlg.h"
#include "platform/commdlg/extended_error.h"
#include "platform/commdlg/file_listing.h"
#include "platform/commdlg/item_text.h"
#include "platform/commdlg/placement.h"
#include "platform/commdlg/unattended.h"
#include "platform/controls.h"
#include "platform/strings.h"

namespace {

using namespace platform::commdlg;

constexpr int ID_FILES = 1120;
constexpr int ID_DIRECTORIES = 1121;
constexpr int ID_DIRECTORY_TEXT = 1088;
constexpr int ID_TYPES = 1136;
constexpr int ID_NAME = 1152;

// LBS_NOTIFY is needed for the selection and double-click notifications that OnCommand acts on.
constexpr DWORD LIST_STYLE = LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP;

// Built for each call because the caption varies; the rest of the layout is fixed.
DialogTemplate SaveTemplate(LPCSTR caption) {
    return {
        DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
        0,
        0,
        264,
        134,
        caption,
        "Helv",
        8,
        {
            {"STATIC", "File &Name:", -1, SS_LEFT, 6, 6, 90, 9},
            {"EDIT", "", ID_NAME, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP, 6, 16, 90, 12},
            {"LISTBOX", "", ID_FILES, LIST_STYLE, 6, 32, 90, 68},
            {"STATIC", "&Directories:", -1, SS_LEFT, 106, 6, 96, 9},
            {"STATIC", "", ID_DIRECTORY_TEXT, SS_LEFTNOWORDWRAP | SS_NOPREFIX, 106, 18, 96, 9},
            {"LISTBOX", "", ID_DIRECTORIES, LIST_STYLE, 106, 32, 96, 68},
            {"STATIC", "Save File as &Type:", -1, SS_LEFT, 6, 104, 96, 9},
            {"COMBOBOX", "", ID_TYPES, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP, 6, 114, 96, 60},
            {"BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 208, 6, 50, 14},
            {"BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 208, 24, 50, 14},
        }};
}

// State of one open dialog, kept on GetSaveFileName's stack for the length of the modal call. The
// directory and patterns decide what the lists show, so a change to either has to be followed by
// FillLists.
struct SaveDialog {
    OPENFILENAME* request = nullptr;
    std::string caption;
    // Empty stands for the root directory, which FillLists shows as "/".
    std::string directory;
    std::vector<FilterPair> filters;
    // Counted from 0, while the request's nFilterIndex counts from 1.
    std::size_t filter = 0;
    // Comes from the chosen filter or from a wildcard typed into the name field; this default
    // applies when the caller gives no filters.
    std::string patterns = "*.*";
};

SaveDialog* DialogState(HWND dialog) {
    return reinterpret_cast<SaveDialog*>(GetWindowLongPtr(dialog, GWL_USERDATA));
}

std::string ItemText(HWND dialog, int id) {
    // One character more than the text, for the null. The resize then cuts the string to the count
    // actually copied.
    std::string text(GetWindowTextLength(GetDlgItem(dialog, id)) + 1, '\0');
    text.resize(
        static_cast<std::size_t>(GetDlgItemText(dialog, id, text.data(), static_cast<int>(text.size()))));
    return text;
}

void AddListText(HWND dialog, int list, const std::string& text) {
    SendDlgItemMessage(dialog, list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void FocusName(HWND dialog) {
    SetFocus(GetDlgItem(dialog, ID_NAME));
    SendDlgItemMessage(dialog, ID_NAME, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
}

// Rebuilds both lists from the state. Clearing them first keeps the entries of the previous
// directory or pattern from staying behind.
void FillLists(HWND dialog) {
    SaveDialog* state = DialogState(dialog);
    SetDlgItemText(dialog, ID_DIRECTORY_TEXT, state->directory.empty() ? "/" : state->directory.c_str());
    DirectoryListing listing = ListDirectory(state->directory, state->patterns);
    SendDlgItemMessage(dialog, ID_DIRECTORIES, LB_RESETCONTENT, 0, 0);
    // The root has no parent, so it gets no "[..]" entry.
    if (!state->directory.empty()) AddListText(dialog, ID_DIRECTORIES, "[..]");
    for (const std::string& name : listing.directories) AddListText(dialog, ID_DIRECTORIES, "[" + name + "]");
    SendDlgItemMessage(dialog, ID_FILES, LB_RESETCONTENT, 0, 0);
    for (const std::string& name : listing.files) AddListText(dialog, ID_FILES, name);
}

void ChangeDirectory(HWND dialog, const std::string& directory) {
    DialogState(dialog)->directory = directory;
    FillLists(dialog);
}

void OpenSelectedDirectory(HWND dialog) {
    std::string entry = SelectedListText(dialog, ID_DIRECTORIES);
    // No selection gives an empty string, and the shortest real entry, such as "[a]", has 3
    // characters. Below, "[docs]" loses its brackets and becomes "docs".
    if (entry.size() < 3) return;
    ChangeDirectory(dialog, ResolvePath(DialogState(dialog)->directory, entry.substr(1, entry.size() - 2)));
}

// Shows the message and returns to the name field with the dialog still open, so the user can
// correct the entry.
void Complain(HWND dialog, const std::string& text) {
    MessageBox(dialog, text.c_str(), DialogState(dialog)->caption.c_str(), MB_OK | MB_ICONEXCLAMATION);
    FocusName(dialog);
}

// Writes the accepted path and its offsets into the request and ends the dialog. OnOk has already
// checked that the path fits the caller's buffer, so this copy is not cut.
void ReturnPath(HWND dialog, const std::string& path) {
    SaveDialog* state = DialogState(dialog);
    OPENFILENAME* request = state->request;
    platform::CopyText(request->lpstrFile, request->nMaxFile, path);
    std::string name = NameOf(path);
    if (request->lpstrFileTitle && request->nMaxFileTitle > 0)
        platform::CopyText(request->lpstrFileTitle, request->nMaxFileTitle, name);
    // For "/docs/report.txt" the name starts at 16 - 10 = 6. Its dot is at 6 within the name, so
    // the extension starts at 6 + 6 + 1 = 13.
    request->nFileOffset = static_cast<WORD>(path.size() - name.size());
    std::size_t dot = name.rfind('.');
    // A name without a dot, or with its only dot in front like ".profile", has no extension and
    // returns 0.
    request->nFileExtension =
        dot == std::string::npos || dot == 0 ? 0 : static_cast<WORD>(request->nFileOffset + dot + 1);
    request->nFilterIndex = static_cast<DWORD>(state->filter + 1);
    EndDialog(dialog, TRUE);
}

// Decides what OK means from the focus and the typed text: open the selected directory, apply a
// wildcard, enter a typed directory, or return a file. Only the last ends the dialog, and only
// after every check has passed.
void OnOk(HWND dialog) {
    SaveDialog* state = DialogState(dialog);
    // Enter in the directory list arrives as IDOK, so there it opens the selected entry and does
    // not save.
    if (GetFocus() == GetDlgItem(dialog, ID_DIRECTORIES)) return OpenSelectedDirectory(dialog);
    std::string typed = ItemText(dialog, ID_NAME);
    // Text of spaces only is erased whole here, as the search gives npos. The next line then
    // computes npos + 1 = 0 and erases nothing from an empty string.
    typed.erase(0, typed.find_first_not_of(' '));
    typed.erase(typed.find_last_not_of(' ') + 1);
    if (typed.empty()) return FocusName(dialog);
    if (HasWildcards(typed)) {
        // Typed patterns such as "*.txt" replace those of the filter until another type is picked
        // or another wildcard is typed.
        state->patterns = typed;
        FillLists(dialog);
        return FocusName(dialog);
    }
    std::string path = ResolvePath(state->directory, typed);
    // Checked before the default extension is added; otherwise typing "docs" would look for a file
    // such as "docs.txt" and not open the directory.
    if (IsDirectory(path)) {
        ChangeDirectory(dialog, path);
        SetDlgItemText(dialog, ID_NAME, "");
        return FocusName(dialog);
    }
    // Done before the checks below, so that they test the name that will really be returned.
    path = WithDefaultExtension(path, state->request->lpstrDefExt ? state->request->lpstrDefExt : "");
    if (!IsDirectory(ParentOf(path)))
        return Complain(dialog, path + "\nPath does not exist.\nPlease verify the correct path was given.");
    // A cut path would name another file: refuse it rather than return it shortened.
    if (path.size() + 1 > state->request->nMaxFile)
        return Complain(dialog, path + "\nThe file name is too long.");
    // Asks only when the caller set the flag. Any answer but Yes goes back to the name field.
    if ((state->request->Flags & OFN_OVERWRITEPROMPT) && Exists(path)) {
        int answer =
            MessageBox(dialog, (path + "\nThis file already exists.\n\nReplace existing file?").c_str(),
                       state->caption.c_str(), MB_YESNO | MB_ICONEXCLAMATION);
        if (answer != IDYES) return FocusName(dialog);
    }
    ReturnPath(dialog, path);
}

void OnTypeChanged(HWND dialog) {
    SaveDialog* state = DialogState(dialog);
    LRESULT index = SendDlgItemMessage(dialog, ID_TYPES, CB_GETCURSEL, 0, 0);
    // The combo is filled from filters in the same order, so its index is used directly once it is
    // known to be in range.
    if (index == CB_ERR || static_cast<std::size_t>(index) >= state->filters.size()) return;
    state->filter = static_cast<std::size_t>(index);
    state->patterns = state->filters[state->filter].patterns;
    FillLists(dialog);
}

BOOL OnCommand(HWND dialog, int id, UINT notification) {
    switch (id) {
        case IDOK: OnOk(dialog); return TRUE;
        case IDCANCEL: EndDialog(dialog, FALSE); return TRUE;
        case ID_FILES:
            // A double click also fills in the name first, so that the OnOk call below reads the
            // file just chosen.
            if (notification == LBN_SELCHANGE || notification == LBN_DBLCLK)
                SetDlgItemText(dialog, ID_NAME, SelectedListText(dialog, ID_FILES).c_str());
            if (notification == LBN_DBLCLK) OnOk(dialog);
            return TRUE;
        case ID_DIRECTORIES:
            if (notification == LBN_DBLCLK) OpenSelectedDirectory(dialog);
            return TRUE;
        case ID_TYPES:
            if (notification == CBN_SELCHANGE) OnTypeChanged(dialog);
            return TRUE;
    }
    return FALSE;
}

// Works out the starting directory, proposed name and filter from the request. It must run before
// the lists are filled, as they are drawn from this state.
void StartFrom(SaveDialog* state, std::string* name) {
    OPENFILENAME* request = state->request;
    // A relative initial directory is resolved against the current one; a missing or empty one
    // gives the current directory itself.
    state->directory = request->lpstrInitialDir && *request->lpstrInitialDir
                           ? ResolvePath(CurrentDirectory(), request->lpstrInitialDir)
                           : CurrentDirectory();
    *name = request->lpstrFile ? request->lpstrFile : "";
    // A proposed name with a directory starts the dialog in that directory.
    if (name->find('/') != std::string::npos) {
        // For a proposed "out/plan.txt" the directory part moves into the state and only
        // "plan.txt" is left for the name field.
        std::string path = ResolvePath(state->directory, *name);
        state->directory = ParentOf(path);
        *name = NameOf(path);
    }
    state->filters = ParseFilter(request->lpstrFilter);
    // With three filters an index of 2 selects element 1. An index of 0 or beyond the list keeps
    // the first filter.
    if (request->nFilterIndex > 0 && request->nFilterIndex <= state->filters.size())
        state->filter = request->nFilterIndex - 1;
    if (!state->filters.empty()) state->patterns = state->filters[state->filter].patterns;
}

BOOL OnInitDialog(HWND dialog, SaveDialog* state) {
    // Stored first, because FillLists and the messages that follow look up the state through it.
    SetWindowLongPtr(dialog, GWL_USERDATA, reinterpret_cast<std::intptr_t>(state));
    // The hook may place the dialog elsewhere.
    CentreOverOwner(dialog, state->request->hwndOwner);
    std::string name;
    StartFrom(state, &name);
    for (const FilterPair& pair : state->filters)
        SendDlgItemMessage(dialog, ID_TYPES, CB_ADDSTRING, 0,
                           reinterpret_cast<LPARAM>(pair.description.c_str()));
    SendDlgItemMessage(dialog, ID_TYPES, CB_SETCURSEL, state->filter, 0);
    FillLists(dialog);
    SetDlgItemText(dialog, ID_NAME, name.c_str());
    OPENFILENAME* request = state->request;
    // Runs after the lists and the name are in place, so the hook can change a finished dialog. It
    // receives the caller's OPENFILENAME in lParam, not the internal state.
    if ((request->Flags & OFN_ENABLEHOOK) && request->lpfnHook)
        request->lpfnHook(dialog, WM_INITDIALOG, 0, reinterpret_cast<LPARAM>(request));
    // Whatever the hook answered, the name field has the focus with its text selected.
    FocusName(dialog);
    return FALSE;
}

BOOL SaveDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) return OnInitDialog(dialog, reinterpret_cast<SaveDialog*>(lParam));
    SaveDialog* state = DialogState(dialog);
    // Messages that come before WM_INITDIALOG have no state yet and get the default handling.
    if (!state) return FALSE;
    OPENFILENAME* request = state->request;
    // A nonzero answer from the hook means it has dealt with the message, and the dialog's own
    // handling is skipped.
    if ((request->Flags & OFN_ENABLEHOOK) && request->lpfnHook &&
        request->lpfnHook(dialog, message, wParam, lParam))
        return TRUE;
    if (message == WM_COMMAND) return OnCommand(dialog, LOWORD(wParam), HIWORD(lParam));
    return FALSE;
}

}  // namespace

// Runs the dialog modally and returns TRUE only when a path was accepted. The lpstrFile buffer
// brings in the proposed name and takes the result, so it must exist and hold at least one
// character.
BOOL GetSaveFileName(OPENFILENAME* request) {
    if (!request || !request->lpstrFile || request->nMaxFile == 0) return FALSE;
    SaveDialog state;
    state.request = request;
    state.caption = request->lpstrTitle ? request->lpstrTitle : "Save As";
    if (AnswerAsCancelled(state.caption.c_str())) return FALSE;
    // A local is enough, since the modal call below is finished with it before this function
    // returns.
    DialogTemplate dialogTemplate = SaveTemplate(state.caption.c_str());
    int result = DialogBoxIndirectParam(0, &dialogTemplate, request->hwndOwner, SaveDialogProc,
                                        reinterpret_cast<LPARAM>(&state));
    // Both failure and cancel return FALSE; only a dialog that could not be created leaves a
    // nonzero extended error.
    SetExtendedError(result == -1 ? CDERR_INITIALIZATION : 0);
    return result == TRUE ? TRUE : FALSE;
}
