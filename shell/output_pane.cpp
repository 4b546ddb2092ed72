/*
 * Runs the edit control that shows query output, and the commands on its text. The control is
 * created once, between the toolbar and status bands, and is reached afterwards through app.hPane.
 * Text is appended at its end. Searching and saving work on a temporary copy taken with
 * GetWindowText, in a block sized by PaneTextLength and freed before returning. The Find dialog is
 * modeless: it reports back through OnFindMessage, which runs the search in the pane.
 */
#include "shell/output_pane.h"

#include <array>
#include <cstring>
#include <string>

#include "platform/commdlg.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/memory.h"
#include "platform/window.h"
#include "shell/app_state.h"
#include "shell/command_ids.h"
#include "shell/status_line.h"
#include "shell/toolbar.h"
#include "shell/visible_text.h"

namespace {

constexpr DWORD PANE_STYLE = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE;
constexpr WORD TEXT_END = 0xFFFF;

// The modeless Find dialog keeps pointers to this buffer and to the record below, so both must
// outlive ShowFindDialog.
std::array<char, 256> findWhat{};
FINDREPLACE findRequest;

// The pane's instance: a local heap in the text store's segment, or the program's own instance.
HINSTANCE PaneInstance(HINSTANCE instance, HGLOBAL textStore) {
    if (textStore == instance) return instance;
    // The block stays locked on return, because its segment goes on serving as the control's
    // instance.
    void* base = GlobalLock(textStore);
    WORD segment = SegmentOf(base);
    // This platform keeps no heap header inside the block, so the whole block holds text.
    LocalInit(segment, 0, static_cast<UINT>(GlobalSize(textStore)));
    // Releases the segment lock that LocalInit leaves behind.
    UnlockSegment(segment);
    return segment;
}

}  // namespace

// InitStatusLine must have run, since the layout needs bandHeight. With a client area 300 high and
// a band of 23, the pane starts at y 23 and is 254 high, which leaves one band above it and one
// below.
int CreatePaneAndToolbar(HWND mainWindow, HINSTANCE instance, HGLOBAL textStore) {
    RECT client;
    GetClientRect(mainWindow, &client);
    app.hPane = CreateWindow("EDIT", "", PANE_STYLE, 0, app.bandHeight, client.right,
                             client.bottom - 2 * app.bandHeight, mainWindow, static_cast<HMENU>(PANE_ID),
                             PaneInstance(instance, textStore), nullptr);
    // A limit of 0 lifts the control's default limit on text length.
    SendMessage(app.hPane, EM_LIMITTEXT, 0, 0);
    SendMessage(app.hPane, EM_SETREADONLY, 1, 0);
    CreateToolbar(mainWindow, instance);
    return 1;
}

void AppendToPane(LPCSTR text) {
    // Replacing an empty selection at the end inserts the text there. EM_REPLACESEL also works
    // while the control is read-only.
    SendMessage(app.hPane, EM_SETSEL, 1, MAKELPARAM(TEXT_END, TEXT_END));
    SendMessage(app.hPane, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(text));
}

void ClearPane() {
    SendMessage(app.hPane, EM_SETSEL, 0, MAKELPARAM(0, TEXT_END));
    // A read-only control ignores WM_CLEAR, so the style is lifted just around it.
    SendMessage(app.hPane, EM_SETREADONLY, 0, 0);
    SendMessage(app.hPane, WM_CLEAR, 0, 0);
    SendMessage(app.hPane, EM_SETREADONLY, 1, 0);
    SetWindowText(app.hMainWindow, "Kestrova");
    SetStatusText("");
    // Posted only while the pane commands are on, so clearing twice does not request a second
    // toggle once they are off.
    if (app.paneCommandsOff == 0) PostMessage(app.hMainWindow, WM_COMMAND, CMD_TOGGLE_PANE_COMMANDS, 0);
}

void CopyPane() {
    SendMessage(app.hPane, WM_COPY, 0, 0);
}

void SelectAllPane() {
    SetFocus(app.hPane);
    SendMessage(app.hPane, EM_SETSEL, 0, MAKELPARAM(0, TEXT_END));
}

void ShowFindDialog() {
    // One Find dialog at a time: a second Find Text brings the open one forward, since both
    // would report through the same record.
    if (app.hFindDialog != 0) {
        SetActiveWindow(app.hFindDialog);
        return;
    }
    // Only the record is reset; findWhat keeps the text of the last search.
    findRequest = FINDREPLACE{};
    findRequest.lStructSize = 36;
    findRequest.hwndOwner = app.hMainWindow;
    findRequest.Flags = FR_HIDEUPDOWN | FR_HIDEMATCHCASE | FR_HIDEWHOLEWORD;
    findRequest.lpstrFindWhat = findWhat.data();
    findRequest.wFindWhatLen = static_cast<WORD>(findWhat.size());
    app.hFindDialog = FindText(&findRequest);
}

LRESULT OnFindMessage(LPARAM record) {
    const FINDREPLACE* request = reinterpret_cast<const FINDREPLACE*>(record);
    if (request->Flags & FR_DIALOGTERM) app.hFindDialog = 0;
    if (request->Flags & FR_FINDNEXT) {
        // The close is posted, so the search below runs first. The handle is cleared when a record
        // with FR_DIALOGTERM arrives.
        PostMessage(app.hFindDialog, WM_CLOSE, 0, 0);
        if (!FindInPane(request->lpstrFindWhat))
            MessageBox(app.hMainWindow, "Text not found!", nullptr, MB_OK);
    }
    return 0;
}

// Each search starts at the beginning of the text and respects case, so repeating it selects the
// same first match. A word of 4 characters found at offset 12 is selected from 12 to 16. Without a
// match the selection stays as it was.
int FindInPane(LPCSTR text) {
    WORD length = PaneTextLength();
    HGLOBAL block = GlobalAlloc(GHND, static_cast<DWORD>(length) + 1);
    if (block == 0) return 0;
    char* copy = static_cast<char*>(GlobalLock(block));
    GetWindowText(app.hPane, copy, length + 1);
    const char* match = std::strstr(copy, text);
    if (match == nullptr) {
        GlobalUnlock(block);
        GlobalFree(block);
        return 0;
    }
    WORD offset = static_cast<WORD>(match - copy);
    WORD end = static_cast<WORD>(offset + std::strlen(text));
    // An edit control normally hides its selection while it lacks the focus.
    SetFocus(app.hPane);
    SendMessage(app.hPane, EM_SETSEL, 0, MAKELPARAM(offset, end));
    GlobalUnlock(block);
    GlobalFree(block);
    return 1;
}

// Adds two characters for the CR LF between lines, as GetWindowText copies them: lines of 3 and 5
// characters give 3 + 5 + 2 = 10. The horizontal scroll style keeps long lines from wrapping, so
// each counted break is a real one.
WORD PaneTextLength() {
    int count = static_cast<int>(SendMessage(app.hPane, EM_GETLINECOUNT, 0, 0));
    WORD sum = 0;
    for (int i = 0; i < count; ++i) {
        LRESULT start = SendMessage(app.hPane, EM_LINEINDEX, static_cast<WPARAM>(i), 0);
        sum = static_cast<WORD>(sum + SendMessage(app.hPane, EM_LINELENGTH, static_cast<WPARAM>(start), 0));
    }
    return static_cast<WORD>(sum + 2 * (count - 1));
}

namespace {

// Writes the pane's text to an open file; 1 when every byte went out.
int WritePaneTo(HFILE file, bool visibleControls) {
    WORD length = PaneTextLength();
    HGLOBAL block = GlobalAlloc(GHND, static_cast<DWORD>(length) + 1);
    if (block == 0) return 0;
    auto* text = static_cast<char*>(GlobalLock(block));
    int copied = GetWindowText(app.hPane, text, length + 1);
    std::string shown(text, copied > 0 ? static_cast<std::size_t>(copied) : 0);
    GlobalUnlock(block);
    GlobalFree(block);
    if (visibleControls) shown = WithVisibleControls(shown);
    // Counted after the conversion, which can lengthen the text. An empty pane needs no write and
    // counts as success.
    auto count = static_cast<UINT>(shown.size());
    UINT written = count > 0 ? _lwrite(file, shown.data(), count) : 0;
    // A short write (a full disk) is told to the caller rather than passed off as success.
    return written == count ? 1 : 0;
}

}  // namespace

int SavePaneToFile(LPCSTR path) {
    HFILE file = _lcreat(path, FA_NORMAL);
    if (file == HFILE_ERROR) return 0;
    // After a failed write the file is still closed, and whatever reached it stays there.
    int saved = WritePaneTo(file, false);
    _lclose(file);
    return saved;
}

int SavePaneToOutput() {
    // A terminal would act on raw control characters, whereas a pipe or a redirected file gets the
    // exact text.
    return WritePaneTo(STANDARD_OUTPUT, FileIsTerminal(STANDARD_OUTPUT) != FALSE);
}

// The control keeps its own length: asking it costs nothing, unlike the sum over the lines.
WORD PaneRoomLeft() {
    static_assert(PANE_TEXT_STORE_SIZE >= EDIT_TEXT_CAPACITY, "the pane's room would be underestimated");
    auto length = static_cast<DWORD>(SendMessage(app.hPane, WM_GETTEXTLENGTH, 0, 0));
    // With 63990 characters held this gives 10. The comparison keeps the unsigned subtraction from
    // wrapping when the text is longer than the store.
    return static_cast<WORD>(length < PANE_TEXT_STORE_SIZE ? PANE_TEXT_STORE_SIZE - length : 0);
}
