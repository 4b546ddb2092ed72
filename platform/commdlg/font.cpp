// The Font common dialog: face, style and size lists and a sample of the choice.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/commdlg.h"
#include "platform/commdlg/extended_error.h"
#include "platform/commdlg/font_faces.h"
#include "platform/commdlg/item_text.h"
#include "platform/commdlg/placement.h"
#include "platform/commdlg/unattended.h"
#include "platform/controls.h"
#include "platform/strings.h"

namespace {

constexpr int ID_FACES = 1136;
constexpr int ID_STYLES = 1137;
constexpr int ID_SIZES = 1138;
constexpr int ID_SAMPLE = 1092;

// The position is a code: 1 for italic plus 2 for bold, so index 3 is both. OnInitDialog computes
// it and ReadChoice takes it apart, so the order must not change, and the style combo must stay
// unsorted.
constexpr std::array<const char*, 4> STYLE_NAMES = {"Regular", "Italic", "Bold", "Bold Italic"};
// Must stay ascending, because FillSizes runs a binary search over it.
constexpr std::array<int, 16> POINT_SIZES = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

// CBS_SORT lets the combo order the faces itself, so a face is looked up by its text and not by
// its place in ListFaces.
constexpr DWORD FACE_LIST_STYLE = CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP | WS_GROUP;

// The size combo is CBS_DROPDOWN and so takes typed numbers, while face and style can only be
// picked from their lists.
const DialogTemplate FONT_TEMPLATE = {
    DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    0,
    0,
    264,
    80,
    "Font",
    "Helv",
    8,
    {
        {"STATIC", "&Font:", -1, SS_LEFT, 6, 3, 94, 9},
        {"COMBOBOX", "", ID_FACES, FACE_LIST_STYLE, 6, 13, 94, 76},
        {"STATIC", "Font St&yle:", -1, SS_LEFT, 106, 3, 66, 9},
        {"COMBOBOX", "", ID_STYLES, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP, 106, 13, 66, 76},
        {"STATIC", "&Size:", -1, SS_LEFT, 178, 3, 34, 9},
        {"COMBOBOX", "", ID_SIZES, CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP | WS_GROUP, 178, 13, 34, 76},
        {"BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 218, 13, 40, 14},
        {"BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_GROUP | WS_TABSTOP, 218, 31, 40, 14},
        {"BUTTON", "Sample", -1, BS_GROUPBOX, 6, 34, 206, 40},
        {"STATIC", "AaBbYyZz", ID_SAMPLE, SS_CENTER | SS_NOPREFIX, 12, 46, 194, 24},
    }};

// State of one open dialog. It lives on ChooseFont's stack, which is enough because the modal call
// does not return before the dialog has ended; the window keeps a pointer to it in GWL_USERDATA.
struct FontDialog {
    CHOOSEFONT* request = nullptr;
    bool fixedPitchOnly = false;
    // Owned by the dialog: ShowSample replaces it and OnDestroy deletes the last one.
    HFONT sampleFont = 0;
};

// Null until OnInitDialog has stored the pointer, so code that can run for earlier messages has to
// check.
FontDialog* DialogState(HWND dialog) {
    return reinterpret_cast<FontDialog*>(GetWindowLongPtr(dialog, GWL_USERDATA));
}

void SelectExact(HWND dialog, int list, const std::string& text) {
    // A start index of -1 searches the list from its first item. Without a match the first item is
    // selected, so a filled list does not end up without a selection.
    LRESULT index = SendDlgItemMessage(dialog, list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                       reinterpret_cast<LPARAM>(text.c_str()));
    SendDlgItemMessage(dialog, list, CB_SETCURSEL, index == CB_ERR ? 0 : static_cast<WPARAM>(index), 0);
}

// Collects the three controls into one choice for both the sample and OK. It fails only when no
// face is selected; an unusable size is replaced instead of refused.
bool ReadChoice(HWND dialog, platform::commdlg::FontChoice* choice) {
    choice->face = platform::commdlg::SelectedComboText(dialog, ID_FACES);
    if (choice->face.empty()) return false;
    LRESULT style = SendDlgItemMessage(dialog, ID_STYLES, CB_GETCURSEL, 0, 0);
    // Undoes the index code of STYLE_NAMES: 1 is italic, 2 bold, 3 both. With nothing selected
    // both stay false, which is Regular.
    choice->italic = style == 1 || style == 3;
    choice->bold = style == 2 || style == 3;
    std::array<char, 8> size{};
    GetDlgItemText(dialog, ID_SIZES, size.data(), static_cast<int>(size.size()));
    // atoi reads the leading digits, so "12pt" gives 12. Empty text, letters, zero and negative
    // numbers fall back to 10 points.
    choice->points = std::atoi(size.data());
    if (choice->points <= 0) choice->points = 10;
    return true;
}

void FillFaces(HWND dialog, const FontDialog& state, const LOGFONT& start, bool fromStart) {
    for (const std::string& face : platform::commdlg::ListFaces(state.fixedPitchOnly))
        SendDlgItemMessage(dialog, ID_FACES, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(face.c_str()));
    // Without a starting font the first face in the combo's own sorted order is chosen.
    if (!fromStart) {
        SendDlgItemMessage(dialog, ID_FACES, CB_SETCURSEL, 0, 0);
        return;
    }
    // A stored name may be one fontconfig only substitutes ("System", "Courier"): show its stand-in.
    LRESULT exact = SendDlgItemMessage(dialog, ID_FACES, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                       reinterpret_cast<LPARAM>(start.lfFaceName));
    if (exact != CB_ERR)
        SendDlgItemMessage(dialog, ID_FACES, CB_SETCURSEL, static_cast<WPARAM>(exact), 0);
    else
        SelectExact(dialog, ID_FACES, platform::commdlg::ResolveFace(start.lfFaceName, state.fixedPitchOnly));
}

void FillSizes(HWND dialog, int points) {
    std::vector<int> sizes(POINT_SIZES.begin(), POINT_SIZES.end());
    // Adds a size missing from the standard ones at its sorted place: 13 goes before 14, and 80
    // goes to the end. The test for end() comes first because there is no element to compare
    // there.
    auto at = std::lower_bound(sizes.begin(), sizes.end(), points);
    if (at == sizes.end() || *at != points) sizes.insert(at, points);
    for (int size : sizes) {
        std::array<char, 8> text{};
        platform::FormatText(text, "%d", size);
        SendDlgItemMessage(dialog, ID_SIZES, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.data()));
    }
    std::array<char, 8> chosen{};
    platform::FormatText(chosen, "%d", points);
    SelectExact(dialog, ID_SIZES, chosen.data());
}

// Draws the sample in the font that OK would return. ApplyChoice works on a copy, so the caller's
// LOGFONT stays unchanged until OK and a cancelled dialog leaves it as it was.
void ShowSample(HWND dialog) {
    FontDialog* state = DialogState(dialog);
    platform::commdlg::FontChoice choice;
    if (!ReadChoice(dialog, &choice)) return;
    LOGFONT font = platform::commdlg::ApplyChoice(*state->request->lpLogFont, choice, state->fixedPitchOnly);
    HFONT sample = CreateFontIndirect(&font);
    // The control gets the new font before the old one is deleted; the other way round it would
    // hold a deleted font for a moment.
    SendDlgItemMessage(dialog, ID_SAMPLE, WM_SETFONT, sample, TRUE);
    InvalidateRect(GetDlgItem(dialog, ID_SAMPLE), nullptr, TRUE);
    if (state->sampleFont) DeleteObject(state->sampleFont);
    state->sampleFont = sample;
}

BOOL OnInitDialog(HWND dialog, FontDialog* state) {
    // Must come first: ShowSample, called below, gets its state through this pointer.
    SetWindowLongPtr(dialog, GWL_USERDATA, reinterpret_cast<std::intptr_t>(state));
    platform::commdlg::CentreOverOwner(dialog, state->request->hwndOwner);
    const LOGFONT& start = *state->request->lpLogFont;
    bool fromStart = (state->request->Flags & CF_INITTOLOGFONTSTRUCT) != 0;
    FillFaces(dialog, *state, start, fromStart);
    for (const char* style : STYLE_NAMES)
        SendDlgItemMessage(dialog, ID_STYLES, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(style));
    // Builds the index into STYLE_NAMES. An italic font of weight 700 gives 1 + 2 = 3, "Bold
    // Italic"; weights below 600 count as regular.
    int style = fromStart ? (start.lfItalic ? 1 : 0) + (start.lfWeight >= 600 ? 2 : 0) : 0;
    SendDlgItemMessage(dialog, ID_STYLES, CB_SETCURSEL, static_cast<WPARAM>(style), 0);
    FillSizes(dialog, fromStart ? platform::commdlg::PointsOfHeight(start.lfHeight) : 10);
    // Needs all three combos filled and selected, since it reads the choice back from them.
    ShowSample(dialog);
    SetFocus(GetDlgItem(dialog, ID_FACES));
    return FALSE;
}

// The only place that writes to the caller's records. Without a selected face it beeps and leaves
// the dialog open.
void OnOk(HWND dialog) {
    FontDialog* state = DialogState(dialog);
    platform::commdlg::FontChoice choice;
    if (!ReadChoice(dialog, &choice)) {
        MessageBeep(0);
        return;
    }
    CHOOSEFONT* request = state->request;
    *request->lpLogFont = platform::commdlg::ApplyChoice(*request->lpLogFont, choice, state->fixedPitchOnly);
    // Counted in tenths of a point: a 12-point choice is returned as 120.
    request->iPointSize = choice.points * 10;
    request->nFontType = SCREEN_FONTTYPE;
    EndDialog(dialog, TRUE);
}

BOOL OnCommand(HWND dialog, int id, UINT notification) {
    switch (id) {
        case IDOK: OnOk(dialog); return TRUE;
        case IDCANCEL: EndDialog(dialog, FALSE); return TRUE;
        case ID_FACES:
        case ID_STYLES:
        case ID_SIZES:
            // CBN_EDITCHANGE covers a size being typed, CBN_SELCHANGE a pick from any of the three
            // lists.
            if (notification == CBN_SELCHANGE || notification == CBN_EDITCHANGE) ShowSample(dialog);
            return TRUE;
    }
    return FALSE;
}

BOOL OnDestroy(HWND dialog) {
    FontDialog* state = DialogState(dialog);
    if (state && state->sampleFont) {
        // Takes the font away from the sample control before deleting it. Zeroing the handle keeps
        // a repeated call from deleting it twice.
        SendDlgItemMessage(dialog, ID_SAMPLE, WM_SETFONT, 0, FALSE);
        DeleteObject(state->sampleFont);
        state->sampleFont = 0;
    }
    return FALSE;
}

BOOL FontDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        FontDialog* state = reinterpret_cast<FontDialog*>(lParam);
        BOOL result = OnInitDialog(dialog, state);
        CHOOSEFONT* request = state->request;
        // The hook receives the caller's CHOOSEFONT in lParam instead of the internal FontDialog.
        // Its answer is ignored here, while for later messages a nonzero answer stops the dialog's
        // own handling.
        if ((request->Flags & CF_ENABLEHOOK) && request->lpfnHook)
            request->lpfnHook(dialog, WM_INITDIALOG, 0, reinterpret_cast<LPARAM>(request));
        return result;
    }
    FontDialog* state = DialogState(dialog);
    if (state && (state->request->Flags & CF_ENABLEHOOK) && state->request->lpfnHook &&
        state->request->lpfnHook(dialog, message, wParam, lParam))
        return TRUE;
    switch (message) {
        case WM_COMMAND: return OnCommand(dialog, LOWORD(wParam), HIWORD(lParam));
        case WM_DESTROY: return OnDestroy(dialog);
    }
    return FALSE;
}

}  // namespace

// Runs the dialog modally and returns TRUE only for OK. The LOGFONT serves as input and output, so
// it must be present even when CF_INITTOLOGFONTSTRUCT is not set.
BOOL ChooseFont(CHOOSEFONT* request) {
    if (!request || !request->lpLogFont) return FALSE;
    if (platform::commdlg::AnswerAsCancelled("Font")) return FALSE;
    FontDialog state;
    state.request = request;
    state.fixedPitchOnly = (request->Flags & CF_FIXEDPITCHONLY) != 0;
    int result = DialogBoxIndirectParam(0, &FONT_TEMPLATE, request->hwndOwner, FontDialogProc,
                                        reinterpret_cast<LPARAM>(&state));
    // Separates the two ways of returning FALSE: a dialog that could not be created leaves
    // CDERR_INITIALIZATION, a cancelled one leaves 0.
    platform::commdlg::SetExtendedError(result == -1 ? platform::commdlg::CDERR_INITIALIZATION : 0);
    return result == TRUE ? TRUE : FALSE;
}
