// EDIT: single-line and multi-line edit controls with selection, caret, clipboard, their own scroll
// bars and the EM_ messages with their Win16 meanings. The text lives in an EditText, whose line
// index keeps appending and line queries from rescanning the text; painting draws only the lines
// in view.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/controls/control_support.h"
#include "platform/controls/edit_text.h"
#include "platform/controls/scroll_bar.h"
#include "platform/memory.h"
#include "platform/strings.h"

namespace platform::controls {
namespace {

// As an end of an EM_SETSEL range, this stands for the end of the text, however long it is.
constexpr WORD TO_END = 0xFFFF;
constexpr int CARET_WIDTH = 1;
constexpr int MARGIN = 1;

// Per-window state. `anchor` and `caret` are byte offsets into the text, in either order; they are
// equal when nothing is selected, and SelStart and SelEnd put them in order.
struct Edit {
    EditText text{EDIT_TEXT_CAPACITY};
    // Largest size in bytes that ReplaceSelection lets the text grow to. SetText does not look at
    // it.
    std::size_t limit = EDIT_TEXT_CAPACITY;
    std::size_t anchor = 0;  // the fixed end of the selection
    std::size_t caret = 0;   // the moving end, where the caret is
    // The top line in view. Code that shortens the text or resizes the window brings it back to
    // LastFirstLine at most.
    int firstLine = 0;
    int scrollX = 0;  // pixels
    int widest = 0;   // the widest line seen since the text was last set, for the horizontal bar
    HFONT font = 0;
    // Used as a divisor for rows. LineHeightOf gives nothing below 1.
    int lineHeight = 16;
    bool focused = false;
    bool modified = false;
    // A mouse selection is under way: set by a press in the text, cleared by the release or by
    // losing the focus.
    bool selecting = false;
    char passwordChar = '*';
    ScrollBarTracker tracker;

    std::size_t SelStart() const { return std::min(anchor, caret); }
    std::size_t SelEnd() const { return std::max(anchor, caret); }
};

// One table for all edit controls. A reference into it ends with its own window, so code that has
// called out to the parent must look the state up again or test IsWindow.
StateTable<Edit>& States() {
    static StateTable<Edit> states;
    return states;
}

bool Multiline(HWND hwnd) {
    return HasStyle(hwnd, ES_MULTILINE);
}
bool ReadOnly(HWND hwnd) {
    return HasStyle(hwnd, ES_READONLY);
}

// Measures text in the edit's font on the screen context, for the length of one operation.
class Measure {
public:
    // Borrows the screen context and selects the font; the destructor puts the old font back
    // before it releases the context.
    explicit Measure(const Edit& e) : dc_(GetDC(0)) { old_ = SelectObject(dc_, FontOrSystem(e.font)); }
    ~Measure() {
        SelectObject(dc_, old_);
        ReleaseDC(0, dc_);
    }
    int Width(std::string_view text) const {
        SIZE size;
        // The length is passed along, so a view into the middle of the text needs no terminator.
        GetTextExtentPoint(dc_, text.data(), static_cast<int>(text.size()), &size);
        return size.cx;
    }

private:
    HDC dc_;
    HGDIOBJ old_;
};

// What is shown for a line: the text itself, or password characters.
std::string Shown(HWND hwnd, const Edit& e, std::string_view line) {
    // One password character for each byte, not for each character. The shown string is thus as
    // long as the text, and a column in one is the same column in the other, which IndexInLine and
    // PaintLine count on.
    if (!Multiline(hwnd) && HasStyle(hwnd, ES_PASSWORD)) return std::string(line.size(), e.passwordChar);
    return std::string(line);
}

ScrollBarLayout Layout(HWND hwnd) {
    RECT client;
    GetClientRect(hwnd, &client);
    bool multi = Multiline(hwnd);
    // A single-line field gets no scroll bars, whatever its style says.
    return LayoutScrollBars(client, multi && HasStyle(hwnd, WS_VSCROLL), multi && HasStyle(hwnd, WS_HSCROLL));
}

// A bordered single-line field is drawn sunken: a shadow inside its frame, at the top and left.
bool Sunken(HWND hwnd) {
    return HasStyle(hwnd, WS_BORDER) && !Multiline(hwnd);
}

// The rectangle the text is laid out in, without scroll bars, shadow and margin. Hit testing,
// caret, scroll ranges and painting all start from it, so they have to change together.
RECT FormatRect(HWND hwnd, const Edit& e) {
    RECT r = Layout(hwnd).inside;
    if (Sunken(hwnd)) {
        r.left += 1;
        r.top += 1;
    }
    r.left += MARGIN;
    r.right -= MARGIN;
    if (!Multiline(hwnd)) {
        // Centres a single line. In a sunken field 24 pixels high with a 16-pixel line, the area
        // runs from 1 to 24, the spare 7 are halved to 3 and the line stands from 4 to 20. A field
        // that is too low starts at the top.
        int top = r.top + std::max(0, (r.bottom - r.top - e.lineHeight) / 2);
        r.top = top;
        r.bottom = top + e.lineHeight;
    }
    // Keeps the width from going negative in a very narrow control.
    if (r.right < r.left) r.right = r.left;
    return r;
}

int VisibleLines(HWND hwnd, const Edit& e) {
    RECT r = FormatRect(hwnd, e);
    // Whole lines only, so a partly shown one is not counted. At least 1, so a page step still
    // moves in a very low control.
    return std::max(1, (r.bottom - r.top) / e.lineHeight);
}

int LastFirstLine(HWND hwnd, const Edit& e) {
    // The highest value firstLine may take, where the last line sits at the bottom: 50 lines with
    // 6 in view give 44. It is 0 when everything fits.
    return std::max(0, e.text.LineCount() - VisibleLines(hwnd, e));
}

ScrollRange VerticalRange(HWND hwnd, const Edit& e) {
    return ScrollRange{LastFirstLine(hwnd, e), e.firstLine};
}

ScrollRange HorizontalRange(HWND hwnd, const Edit& e) {
    RECT r = FormatRect(hwnd, e);
    // Leaves room for the caret after the widest line: a line of 300 pixels in a view of 200 can
    // scroll by 101.
    return ScrollRange{std::max(0, e.widest + CARET_WIDTH - (r.right - r.left)), e.scrollX};
}

// Distance in pixels from the start of the line, before scrolling; callers subtract scrollX
// themselves.
int ColumnX(HWND hwnd, const Edit& e, const Measure& m, int line, std::size_t column) {
    std::string_view text = e.text.Line(line).substr(0, column);
    return m.Width(Shown(hwnd, e, text));
}

POINT CaretPoint(HWND hwnd, const Edit& e) {
    Measure m(e);
    int line = e.text.LineOf(e.caret);
    RECT r = FormatRect(hwnd, e);
    int x = ColumnX(hwnd, e, m, line, e.caret - e.text.LineStart(line));
    // May lie outside the view, as when the user has scrolled away from the caret.
    return POINT{r.left + x - e.scrollX, r.top + (line - e.firstLine) * e.lineHeight};
}

void PlaceCaret(HWND hwnd, const Edit& e) {
    // The caret exists only while the control has the focus; without it there is nothing to move.
    if (!e.focused) return;
    POINT p = CaretPoint(hwnd, e);
    SetCaretPos(p.x, p.y);
}

void Redraw(HWND hwnd) {
    InvalidateRect(hwnd, nullptr, FALSE);
}

// The character of a line nearest to a distance from the text's left edge (scrolling aside). Steps
// by whole UTF-8 characters of the text, whatever a password field shows for them.
std::size_t IndexInLine(HWND hwnd, const Edit& e, int line, int contentX) {
    std::string_view text = e.text.Line(line);
    std::string shown = Shown(hwnd, e, text);
    Measure m(e);
    int x = 0;
    std::size_t column = 0;
    while (column < shown.size()) {
        std::size_t next = NextCharacter(text, column);
        int w = m.Width(std::string_view(shown).substr(column, next - column));
        // The boundary is the middle of a character. With characters 8 pixels wide, 11 is before
        // the middle of the second one and gives column 1, while 13 is past it and gives column 2.
        // A point beyond the text ends at the line's end.
        if (x + w / 2 >= contentX) break;
        x += w;
        column = next;
    }
    return e.text.LineStart(line) + column;
}

// The character index nearest to a client point.
std::size_t IndexAt(HWND hwnd, const Edit& e, POINT p) {
    RECT r = FormatRect(hwnd, e);
    int line = 0;
    if (Multiline(hwnd)) {
        // Division rounds towards zero, so points above the view need their own formula: one pixel
        // above the top is row -1, and with 16-pixel lines the seventeenth pixel above is row -2.
        // A plain division would give row 0 for the first of these.
        int row = p.y >= r.top ? (p.y - r.top) / e.lineHeight : -1 - (r.top - p.y - 1) / e.lineHeight;
        line = std::clamp(e.firstLine + row, 0, e.text.LineCount() - 1);
    }
    return IndexInLine(hwnd, e, line, p.x - r.left + e.scrollX);
}

void ScrollCaretIntoView(HWND hwnd, Edit& e) {
    int line = e.text.LineOf(e.caret);
    int visible = VisibleLines(hwnd, e);
    if (Multiline(hwnd)) {
        if (line < e.firstLine) e.firstLine = line;
        if (line >= e.firstLine + visible) e.firstLine = line - visible + 1;
    }
    bool scrollsSideways = Multiline(hwnd) || HasStyle(hwnd, ES_AUTOHSCROLL);
    // A single-line field without ES_AUTOHSCROLL stays put; ReplaceSelection refuses text that
    // would not fit it.
    if (!scrollsSideways) return;
    Measure m(e);
    RECT r = FormatRect(hwnd, e);
    int width = r.right - r.left;
    int x = ColumnX(hwnd, e, m, line, e.caret - e.text.LineStart(line));
    // Jump by a third of the width, so that typing does not scroll at every character.
    if (x < e.scrollX) e.scrollX = std::max(0, x - width / 3);
    // With a width of 90 and the caret at 100, the view moves to 100 + 1 - 90 + 30 = 41, which
    // puts the caret at 59 and leaves room to type on.
    if (x + CARET_WIDTH > e.scrollX + width) e.scrollX = x + CARET_WIDTH - width + width / 3;
}

// Raises `widest` to cover the given lines, `toLine` included. It cannot lower it, so callers that
// need a fresh figure set it to 0 first.
void NoteWidths(HWND hwnd, Edit& e, int fromLine, int toLine) {
    Measure m(e);
    for (int line = fromLine; line <= toLine && line < e.text.LineCount(); ++line)
        e.widest = std::max(e.widest, m.Width(Shown(hwnd, e, e.text.Line(line))));
}

// Both ends are cut to the text's size, so callers may pass too large a value. Scrolling comes
// before placing the caret, because the caret's point depends on the scroll position.
void SetSelection(HWND hwnd, Edit& e, std::size_t anchor, std::size_t caret, bool scroll) {
    e.anchor = std::min(anchor, e.text.Size());
    e.caret = std::min(caret, e.text.Size());
    if (scroll) ScrollCaretIntoView(hwnd, e);
    Redraw(hwnd);
    PlaceCaret(hwnd, e);
}

// A single line takes text only up to its first line break.
std::string_view FirstLine(std::string_view text) {
    return text.substr(0, text.find_first_of("\r\n"));
}

// Replaces the selection; returns false when nothing could go in.
bool ReplaceSelection(HWND hwnd, Edit& e, std::string_view insert) {
    if (!Multiline(hwnd)) insert = FirstLine(insert);
    std::size_t from = e.SelStart(), to = e.SelEnd();
    std::size_t remaining = e.text.Size() - (to - from);
    // Counts the selected bytes as free, since they are about to go. With a limit of 10 and 8
    // bytes of which 3 are selected, 5 remain and 5 may go in. The limit can be below what is
    // already there, and then the room is 0 rather than a wrapped huge number.
    std::size_t room = e.limit > remaining ? e.limit - remaining : 0;
    bool cut = insert.size() > room;
    // Shortens to whole characters, so that no UTF-8 sequence is split at the limit.
    if (cut) insert = WholeCharacters(insert, room);
    if (!Multiline(hwnd) && !HasStyle(hwnd, ES_AUTOHSCROLL)) {
        // Tries the result before changing anything: a field that cannot scroll takes the whole
        // insertion or none of it.
        std::string after = e.text.Text().substr(0, from) + std::string(insert) + e.text.Text().substr(to);
        RECT r = FormatRect(hwnd, e);
        if (Measure(e).Width(Shown(hwnd, e, after)) > r.right - r.left) {
            MessageBeep(0);
            return false;
        }
    }
    // Nothing to insert and nothing to remove, so the text stays unmodified and no change is
    // reported. The parent hears only if the limit was the cause.
    if (insert.empty() && from == to) {
        // EN_MAXTEXT means that a limit set by the program was reached, EN_ERRSPACE that the store
        // itself is full.
        if (cut) NotifyParent(hwnd, e.limit < EDIT_TEXT_CAPACITY ? EN_MAXTEXT : EN_ERRSPACE);
        return false;
    }
    std::size_t inserted = e.text.Replace(from, to, insert);
    // The store may accept less than it was given, which counts as cut off too.
    cut = cut || inserted < insert.size();
    // The selection collapses to a caret right after the inserted text.
    e.anchor = e.caret = from + inserted;
    e.modified = true;
    // Widths are only ever added to, except when the text is emptied (a Clear of the pane).
    if (e.text.Size() == 0) {
        e.widest = 0;
        e.scrollX = 0;
    }
    // Covers each line the insertion touched, from the one it began in to the one it ended in.
    NoteWidths(hwnd, e, e.text.LineOf(from), e.text.LineOf(from + inserted));
    ScrollCaretIntoView(hwnd, e);
    // Removing lines can leave the top line beyond the new end of the text.
    e.firstLine = std::min(e.firstLine, LastFirstLine(hwnd, e));
    Redraw(hwnd);
    PlaceCaret(hwnd, e);
    // The parent hears last: it may do anything, destroying the control included.
    NotifyParent(hwnd, EN_UPDATE);
    // The text has been changed, so the result is true even if the control is gone. `e` must not
    // be read from here on without the IsWindow test, which is why that test comes before
    // `e.limit` below.
    if (!IsWindow(hwnd)) return true;
    NotifyParent(hwnd, EN_CHANGE);
    if (cut && IsWindow(hwnd)) NotifyParent(hwnd, e.limit < EDIT_TEXT_CAPACITY ? EN_MAXTEXT : EN_ERRSPACE);
    return true;
}

// Replaces the whole text and starts afresh: caret, scrolling, widths and the modified mark are
// all reset. A null pointer empties the control. What does not fit in the store is dropped, and
// with `notify` set that is reported as EN_ERRSPACE and FALSE.
BOOL SetText(HWND hwnd, Edit& e, const char* text, bool notify) {
    std::string_view all = text ? std::string_view(text) : std::string_view();
    std::size_t inserted = e.text.Replace(0, e.text.Size(), all);
    e.anchor = e.caret = 0;
    e.firstLine = 0;
    e.scrollX = 0;
    e.widest = 0;
    e.modified = false;
    NoteWidths(hwnd, e, 0, e.text.LineCount() - 1);
    Redraw(hwnd);
    PlaceCaret(hwnd, e);
    // During creation the parent is not told of the first text.
    if (!notify) return TRUE;
    NotifyParent(hwnd, EN_UPDATE);
    if (IsWindow(hwnd)) NotifyParent(hwnd, EN_CHANGE);
    // Uses just the two sizes kept in locals, because the notes above may have ended the life of
    // `e`.
    if (inserted < all.size()) {
        if (IsWindow(hwnd)) NotifyParent(hwnd, EN_ERRSPACE);
        return FALSE;
    }
    return TRUE;
}

// ---- clipboard ----

void Copy(HWND hwnd, const Edit& e) {
    // A password must not leave the control by way of the clipboard.
    if (e.SelStart() == e.SelEnd() || HasStyle(hwnd, ES_PASSWORD)) return;
    std::string_view selected =
        std::string_view(e.text.Text()).substr(e.SelStart(), e.SelEnd() - e.SelStart());
    // CF_TEXT data ends with a zero byte, hence one byte more than the selection.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(selected.size() + 1));
    if (!block) return;
    char* p = static_cast<char*>(GlobalLock(block));
    if (!p) {
        GlobalFree(block);
        return;
    }
    std::memcpy(p, selected.data(), selected.size());
    p[selected.size()] = '\0';
    GlobalUnlock(block);
    if (!OpenClipboard(hwnd)) {
        // Until SetClipboardData takes it, the block belongs to this function, which must free it
        // on each early return. After that call it belongs to the clipboard.
        GlobalFree(block);
        return;
    }
    EmptyClipboard();
    SetClipboardData(CF_TEXT, block);
    CloseClipboard();
}

void Paste(HWND hwnd, Edit& e) {
    if (!OpenClipboard(hwnd)) return;
    std::string text;
    if (HANDLE block = GetClipboardData(CF_TEXT)) {
        // The block stays the clipboard's property, so its text is copied, up to the first zero
        // byte, before the clipboard is closed.
        if (const char* p = static_cast<const char*>(GlobalLock(block))) text = p;
        GlobalUnlock(block);
    }
    CloseClipboard();
    // Runs with the clipboard closed again, as the notes it sends may lead the parent to open it.
    // An empty text leaves the selection alone instead of deleting it.
    if (!text.empty()) ReplaceSelection(hwnd, e, text);
}

// ---- keyboard ----

// One step left or right: a whole UTF-8 character; a CR LF is one step.
std::size_t StepLeft(const Edit& e, std::size_t i) {
    // In "a\r\nb" a step left from offset 3 goes to 1, so the caret does not stop between CR and
    // LF.
    if (i >= 2 && e.text.Text().compare(i - 2, 2, "\r\n") == 0) return i - 2;
    return PreviousCharacter(e.text.Text(), i);
}

std::size_t StepRight(const Edit& e, std::size_t i) {
    if (i + 2 <= e.text.Size() && e.text.Text().compare(i, 2, "\r\n") == 0) return i + 2;
    return NextCharacter(e.text.Text(), i);
}

// Words are parted by blanks and line breaks alone; punctuation belongs to the word it touches.
bool IsWordChar(char c) {
    return c != ' ' && c != '\t' && c != '\r' && c != '\n';
}

std::size_t WordLeft(const Edit& e, std::size_t i) {
    // Crosses the blanks before the caret, then the word before them: in "foo, bar" from 5 back to
    // 0.
    const std::string& t = e.text.Text();
    while (i > 0 && !IsWordChar(t[i - 1])) --i;
    while (i > 0 && IsWordChar(t[i - 1])) --i;
    return i;
}

std::size_t WordRight(const Edit& e, std::size_t i) {
    // The other way round, first the rest of the word and then the blanks, so it stops where the
    // next word begins: in "foo, bar" from 0 to 5.
    const std::string& t = e.text.Text();
    while (i < t.size() && IsWordChar(t[i])) ++i;
    while (i < t.size() && !IsWordChar(t[i])) ++i;
    return i;
}

std::size_t LineMove(HWND hwnd, const Edit& e, int lines) {
    int line = e.text.LineOf(e.caret);
    int target = std::clamp(line + lines, 0, e.text.LineCount() - 1);
    // No line to go to: moving up from the first line goes to its start, moving down from the last
    // one to its end.
    if (target == line)
        return lines < 0 ? e.text.LineStart(line) : e.text.LineStart(line) + e.text.LineLength(line);
    Measure m(e);
    // Carries the pixel distance over rather than the column, so the caret stays underneath itself
    // in a proportional font.
    int x = ColumnX(hwnd, e, m, line, e.caret - e.text.LineStart(line));
    return IndexInLine(hwnd, e, target, x);
}

void DeleteForward(HWND hwnd, Edit& e) {
    // With nothing selected, the next step is selected first by moving the caret alone; the
    // replacement then deletes it, a CR LF pair in one go. DeleteBackward does the same to the
    // left.
    if (e.SelStart() == e.SelEnd()) e.caret = StepRight(e, e.caret);
    ReplaceSelection(hwnd, e, "");
}

void DeleteBackward(HWND hwnd, Edit& e) {
    if (e.SelStart() == e.SelEnd()) e.caret = StepLeft(e, e.caret);
    ReplaceSelection(hwnd, e, "");
}

LRESULT OnKeyDown(HWND hwnd, Edit& e, WPARAM key) {
    // GetKeyState reports a key that is down by its top bit, which makes the value negative.
    bool shift = GetKeyState(VK_SHIFT) < 0;
    bool control = GetKeyState(VK_CONTROL) < 0;
    std::size_t caret = e.caret;
    // A plain Left or Right with a selection drops it and stops at that end, without a further
    // step.
    bool collapse = !shift && e.SelStart() != e.SelEnd();
    int line = e.text.LineOf(e.caret);
    switch (key) {
        case VK_LEFT:
            caret = collapse ? e.SelStart() : control ? WordLeft(e, caret) : StepLeft(e, caret);
            break;
        case VK_RIGHT:
            caret = collapse ? e.SelEnd() : control ? WordRight(e, caret) : StepRight(e, caret);
            break;
        // In a single line there is nothing above or below, so Up and Down act as Left and Right.
        case VK_UP: caret = Multiline(hwnd) ? LineMove(hwnd, e, -1) : StepLeft(e, caret); break;
        case VK_DOWN: caret = Multiline(hwnd) ? LineMove(hwnd, e, 1) : StepRight(e, caret); break;
        case VK_PRIOR: caret = LineMove(hwnd, e, -VisibleLines(hwnd, e)); break;
        case VK_NEXT: caret = LineMove(hwnd, e, VisibleLines(hwnd, e)); break;
        case VK_HOME: caret = control ? 0 : e.text.LineStart(line); break;
        case VK_END:
            caret = control ? e.text.Size() : e.text.LineStart(line) + e.text.LineLength(line);
            break;
        case VK_DELETE:
            if (ReadOnly(hwnd)) return 0;
            // Sent as messages, so that these keys take the same path, read-only tests included,
            // as a menu command from the program.
            if (shift) return SendMessage(hwnd, WM_CUT, 0, 0);
            DeleteForward(hwnd, e);
            return 0;
        case VK_INSERT:
            if (control) return SendMessage(hwnd, WM_COPY, 0, 0);
            if (shift) return SendMessage(hwnd, WM_PASTE, 0, 0);
            return 0;
        default: return 0;
    }
    // Keys that edit have returned by now; the rest have just worked out a new caret. Shift keeps
    // the anchor and so extends the selection, otherwise both ends move together.
    SetSelection(hwnd, e, shift ? e.anchor : caret, caret, true);
    return 0;
}

char Cased(HWND hwnd, char c) {
    // The cast matters: toupper and tolower are not defined for negative values, which a plain
    // char above 127 may have. Used for typed characters; pasted or set text keeps its case.
    if (HasStyle(hwnd, ES_UPPERCASE)) return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (HasStyle(hwnd, ES_LOWERCASE)) return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c;
}

LRESULT OnChar(HWND hwnd, Edit& e, WPARAM code) {
    auto c = static_cast<char>(code & 0xFF);
    switch (c) {
        // Ctrl+C, Ctrl+V and Ctrl+X arrive as these control characters. They come before the
        // read-only test so that copying still works there; WM_PASTE and WM_CUT make that test
        // themselves.
        case 3: return SendMessage(hwnd, WM_COPY, 0, 0);
        case 22: return SendMessage(hwnd, WM_PASTE, 0, 0);
        case 24: return SendMessage(hwnd, WM_CUT, 0, 0);
        default: break;
    }
    if (ReadOnly(hwnd)) {
        // Beeps only for characters that would have changed the text.
        if (static_cast<unsigned char>(c) >= ' ' || c == '\b') MessageBeep(0);
        return 0;
    }
    if (c == '\b') {
        DeleteBackward(hwnd, e);
        return 0;
    }
    if (c == '\r' || c == '\n') {
        // Enter is stored as a CR LF pair, which StepLeft and StepRight treat as one step.
        if (Multiline(hwnd)) ReplaceSelection(hwnd, e, "\r\n");
        return 0;
    }
    if (c == '\t') {
        if (Multiline(hwnd)) ReplaceSelection(hwnd, e, "\t");
        return 0;
    }
    // Control characters without a meaning here must not get into the text.
    if (static_cast<unsigned char>(c) < ' ') return 0;
    char typed = Cased(hwnd, c);
    ReplaceSelection(hwnd, e, std::string_view(&typed, 1));
    return 0;
}

// ---- mouse ----

LRESULT OnButtonDown(HWND hwnd, Edit& e, WPARAM keys, POINT p) {
    // The scroll bars are drawn inside the client area, so they get the first look at each press.
    if (e.tracker.Press(hwnd, Layout(hwnd), VerticalRange(hwnd, e), HorizontalRange(hwnd, e), p)) return 0;
    // Taking the focus sends notes to the parent, which may destroy the control; from here on the
    // state is the one looked up again.
    if (GetFocus() != hwnd) SetFocus(hwnd);
    Edit* again = States().Find(hwnd);
    if (!again) return 0;
    std::size_t at = IndexAt(hwnd, *again, p);
    SetSelection(hwnd, *again, (keys & MK_SHIFT) ? again->anchor : at, at, true);
    again->selecting = true;
    // Keeps the mouse messages coming when the drag leaves the window, which OnMouseMove needs to
    // scroll at the edges.
    SetCapture(hwnd);
    return 0;
}

LRESULT OnMouseMove(HWND hwnd, Edit& e, POINT p) {
    if (e.tracker.Active()) {
        e.tracker.Move(hwnd, Layout(hwnd), VerticalRange(hwnd, e), HorizontalRange(hwnd, e), p);
        return 0;
    }
    if (!e.selecting) return 0;
    RECT r = FormatRect(hwnd, e);
    // Dragging past the top or bottom edge scrolls a line at a time.
    if (Multiline(hwnd) && p.y < r.top && e.firstLine > 0) --e.firstLine;
    if (Multiline(hwnd) && p.y >= r.bottom && e.firstLine < LastFirstLine(hwnd, e)) ++e.firstLine;
    // Taken after the scroll step, so the point is matched against the lines as they now stand.
    std::size_t at = IndexAt(hwnd, e, p);
    if (at != e.caret) SetSelection(hwnd, e, e.anchor, at, true);
    return 0;
}

LRESULT OnButtonUp(HWND hwnd, Edit& e) {
    if (e.tracker.Active()) {
        e.tracker.Release(hwnd);
        return 0;
    }
    if (e.selecting) {
        e.selecting = false;
        // Another window may have taken the capture in the meantime, and it is not this control's
        // to release then.
        if (GetCapture() == hwnd) ReleaseCapture();
    }
    return 0;
}

LRESULT OnDoubleClick(HWND hwnd, Edit& e, POINT p) {
    // A quick second click on a scroll bar is one more press there, not a word selection.
    if (e.tracker.Press(hwnd, Layout(hwnd), VerticalRange(hwnd, e), HorizontalRange(hwnd, e), p)) return 0;
    std::size_t at = IndexAt(hwnd, e, p);
    const std::string& t = e.text.Text();
    // Grows both ways from the nearest character until it meets a blank or line break: in "one
    // two" a double click at 5 selects 4 to 7.
    std::size_t start = at, end = at;
    while (start > 0 && IsWordChar(t[start - 1])) --start;
    while (end < t.size() && IsWordChar(t[end])) ++end;
    SetSelection(hwnd, e, start, end, true);
    return 0;
}

// ---- scrolling ----

LRESULT OnVScroll(HWND hwnd, Edit& e, WPARAM wParam, LPARAM lParam) {
    int visible = VisibleLines(hwnd, e);
    int first = e.firstLine;
    switch (LOWORD(wParam)) {
        case SB_LINEUP: --first; break;
        case SB_LINEDOWN: ++first; break;
        case SB_PAGEUP: first -= visible; break;
        case SB_PAGEDOWN: first += visible; break;
        case SB_THUMBTRACK:
        // The thumb's position travels in the low word of lParam, as in Win16; the other codes do
        // not use it.
        case SB_THUMBPOSITION: first = LOWORD(static_cast<std::uintptr_t>(lParam)); break;
        case SB_TOP: first = 0; break;
        case SB_BOTTOM: first = LastFirstLine(hwnd, e); break;
        default: return 0;
    }
    // The steps above may overshoot either end. Clamping before the comparison means that
    // scrolling against an end neither redraws nor sends EN_VSCROLL.
    first = std::clamp(first, 0, LastFirstLine(hwnd, e));
    if (first == e.firstLine) return 0;
    e.firstLine = first;
    Redraw(hwnd);
    PlaceCaret(hwnd, e);
    NotifyParent(hwnd, EN_VSCROLL);
    return 0;
}

LRESULT OnHScroll(HWND hwnd, Edit& e, WPARAM wParam, LPARAM lParam) {
    RECT r = FormatRect(hwnd, e);
    int width = r.right - r.left;
    // One step sideways is the width of an "x" in the control's font.
    int step = Measure(e).Width("x");
    int x = e.scrollX;
    switch (LOWORD(wParam)) {
        case SB_LINEUP: x -= step; break;
        case SB_LINEDOWN: x += step; break;
        case SB_PAGEUP: x -= width; break;
        case SB_PAGEDOWN: x += width; break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: x = LOWORD(static_cast<std::uintptr_t>(lParam)); break;
        case SB_TOP: x = 0; break;
        case SB_BOTTOM: x = HorizontalRange(hwnd, e).last; break;
        default: return 0;
    }
    // Scrolling by hand can go no further than the widest line noted so far.
    x = std::clamp(x, 0, HorizontalRange(hwnd, e).last);
    if (x == e.scrollX) return 0;
    e.scrollX = x;
    Redraw(hwnd);
    PlaceCaret(hwnd, e);
    NotifyParent(hwnd, EN_HSCROLL);
    return 0;
}

// ---- painting ----

void PaintLine(HDC hdc, HWND hwnd, const Edit& e, int line, int x, int y, bool showSelection, COLORREF text) {
    std::string_view chars = e.text.Line(line);
    std::string shown = Shown(hwnd, e, chars);
    std::size_t start = e.text.LineStart(line);
    // Cuts the selection down to this line's columns. For a line starting at 10 with 5 characters,
    // a selection from 12 to 40 gives 2 to 5. A line outside the selection gets two equal ends, so
    // nothing is drawn as selected.
    std::size_t selFrom = showSelection ? std::clamp(e.SelStart(), start, start + shown.size()) - start : 0;
    std::size_t selTo = showSelection ? std::clamp(e.SelEnd(), start, start + shown.size()) - start : 0;
    // Skip what lies left of the view without drawing it; stop once past its right edge. Whole
    // characters only, so no sequence is cut into bytes that would draw as others.
    auto widthAt = [&](std::size_t column, std::size_t next) {
        return static_cast<int>(
            LOWORD(GetTextExtent(hdc, shown.data() + column, static_cast<int>(next - column))));
    };
    RECT clip;
    GetClipBox(hdc, &clip);
    std::size_t column = 0;
    int pen = x;
    while (column < shown.size()) {
        std::size_t next = NextCharacter(chars, column);
        int w = widthAt(column, next);
        // A character that is partly in view stops the search, so it is drawn and the clip region
        // trims it.
        if (pen + w >= clip.left) break;
        pen += w;
        column = next;
    }
    std::size_t end = column;
    int right = pen;
    while (end < shown.size() && right < clip.right) {
        std::size_t next = NextCharacter(chars, end);
        right += widthAt(end, next);
        end = next;
    }
    // Each call moves `pen` on by the width it drew, so the three runs must be drawn from left to
    // right.
    auto draw = [&](std::size_t from, std::size_t to, bool selected) {
        if (to <= from) return;
        std::string_view part = std::string_view(shown).substr(from, to - from);
        if (selected) {
            // The selected run paints its own highlight behind the letters; the others let the
            // background show through.
            SetBkMode(hdc, OPAQUE);
            SetBkColor(hdc, GetSysColor(COLOR_HIGHLIGHT));
            SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        } else {
            SetBkMode(hdc, TRANSPARENT);
            SetTextColor(hdc, text);
        }
        TextOut(hdc, pen, y, part.data(), static_cast<int>(part.size()));
        pen += LOWORD(GetTextExtent(hdc, part.data(), static_cast<int>(part.size())));
    };
    // Moves the selection's ends into the visible part, so runs that lie outside it come out empty
    // and are skipped.
    std::size_t a = std::clamp(selFrom, column, end), b = std::clamp(selTo, column, end);
    draw(column, a, false);
    draw(a, b, true);
    draw(b, end, false);
}

void Paint(HWND hwnd, HDC hdc) {
    Edit& e = *States().Find(hwnd);
    // Selected first, because PaintLine measures with this same context.
    SelectObject(hdc, FontOrSystem(e.font));
    HBRUSH background = ControlColours(hwnd, hdc, CTLCOLOR_EDIT);
    // Read after the parent has had its say on the colours; a disabled control is grey regardless.
    COLORREF text = IsWindowEnabled(hwnd) ? GetTextColor(hdc) : GetSysColor(COLOR_GRAYTEXT);
    ScrollBarLayout layout = Layout(hwnd);
    FillRect(hdc, &layout.inside, background);
    if (Sunken(hwnd)) {
        RECT top{layout.inside.left, layout.inside.top, layout.inside.right, layout.inside.top + 1};
        RECT left{layout.inside.left, layout.inside.top, layout.inside.left + 1, layout.inside.bottom};
        FillRect(hdc, &top, GetSysColorBrush(COLOR_BTNSHADOW));
        FillRect(hdc, &left, GetSysColorBrush(COLOR_BTNSHADOW));
    }
    RECT r = FormatRect(hwnd, e);
    // The clip set next would also cut off the scroll bars, so it is undone before they are
    // painted.
    int saved = SaveDC(hdc);
    IntersectClipRect(hdc, r.left, Multiline(hwnd) ? r.top : layout.inside.top, r.right,
                      Multiline(hwnd) ? r.bottom : layout.inside.bottom);
    bool showSelection = e.focused || HasStyle(hwnd, ES_NOHIDESEL);
    // One line more than fits whole, for the one cut off at the bottom edge.
    int last = std::min(e.text.LineCount(), e.firstLine + VisibleLines(hwnd, e) + 1);
    for (int line = e.firstLine; line < last; ++line)
        PaintLine(hdc, hwnd, e, line, r.left - e.scrollX, r.top + (line - e.firstLine) * e.lineHeight,
                  showSelection, text);
    RestoreDC(hdc, saved);
    if (layout.vertical) PaintScrollBar(hdc, layout.verticalBar, true, VerticalRange(hwnd, e));
    if (layout.horizontal) PaintScrollBar(hdc, layout.horizontalBar, false, HorizontalRange(hwnd, e));
    if (layout.vertical && layout.horizontal) {
        // The square where the two bars meet belongs to neither of them and has to be filled
        // separately.
        RECT corner{layout.inside.right, layout.inside.bottom, layout.verticalBar.right,
                    layout.horizontalBar.bottom};
        FillRect(hdc, &corner, GetSysColorBrush(COLOR_BTNFACE));
    }
}

// ---- EM_ messages ----

std::size_t EndOr(const Edit& e, WORD value) {
    return value == TO_END ? e.text.Size() : std::min<std::size_t>(value, e.text.Size());
}

int LineArgument(const Edit& e, WPARAM wParam) {
    int line = IndexArgument(wParam);
    // For the messages that take a line number, -1 means the line the caret is on.
    return line < 0 ? e.text.LineOf(e.caret) : line;
}

LRESULT LineLengthOf(const Edit& e, WPARAM wParam) {
    int index = IndexArgument(wParam);
    if (index >= 0) {
        // The argument is a character offset, not a line number; the answer is the length of the
        // line that holds it.
        int line = e.text.LineOf(std::min<std::size_t>(static_cast<std::size_t>(index), e.text.Size()));
        return static_cast<LRESULT>(e.text.LineLength(line));
    }
    // -1: the characters of the selection's lines that are not selected.
    int first = e.text.LineOf(e.SelStart()), last = e.text.LineOf(e.SelEnd());
    // In "hello\r\nworld" with 2 to 9 selected, "he" stays before and "rld" after, so the result
    // is 2 + 3 = 5.
    std::size_t before = e.SelStart() - e.text.LineStart(first);
    std::size_t after = e.text.LineStart(last) + e.text.LineLength(last) -
                        std::min(e.SelEnd(), e.text.LineStart(last) + e.text.LineLength(last));
    return static_cast<LRESULT>(before + after);
}

LRESULT GetLine(HWND hwnd, const Edit& e, WPARAM wParam, LPARAM lParam) {
    auto* buffer = reinterpret_cast<char*>(lParam);
    if (!buffer) return 0;
    WORD capacity = 0;
    // The caller puts the buffer's size into its first two bytes. It has to be read before the
    // text overwrites it, and is copied out because the buffer need not be aligned.
    std::memcpy(&capacity, buffer, sizeof capacity);
    int line = Multiline(hwnd) ? static_cast<int>(LOWORD(wParam)) : 0;
    if (line >= e.text.LineCount()) return 0;
    std::string_view text = e.text.Line(line);
    std::size_t count = std::min<std::size_t>(capacity, text.size());
    // Adds no terminator: the caller has to go by the returned count.
    std::memcpy(buffer, text.data(), count);
    return static_cast<LRESULT>(count);
}

LRESULT SetReadOnly(HWND hwnd, WPARAM on) {
    DWORD style = StyleOf(hwnd);
    // The style bit is the only place where this is kept; ReadOnly reads it from there each time.
    SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>(on ? style | ES_READONLY : style & ~ES_READONLY));
    Redraw(hwnd);
    return TRUE;
}

LRESULT OnEditMessage(HWND hwnd, Edit& e, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto low = LOWORD(static_cast<std::uintptr_t>(lParam)),
         high = HIWORD(static_cast<std::uintptr_t>(lParam));
    switch (msg) {
        case EM_GETSEL: return MAKELONG(static_cast<WORD>(e.SelStart()), static_cast<WORD>(e.SelEnd()));
        // The low word becomes the anchor and the high word the caret, so a range given backwards
        // puts the caret at its front. A nonzero wParam leaves the view where it is.
        case EM_SETSEL: SetSelection(hwnd, e, EndOr(e, low), EndOr(e, high), wParam == 0); return TRUE;
        case EM_GETRECT: {
            if (auto* out = reinterpret_cast<RECT*>(lParam)) *out = FormatRect(hwnd, e);
            return 0;
        }
        case EM_SCROLL: OnVScroll(hwnd, e, wParam, 0); return TRUE;
        case EM_LINESCROLL: {
            // The low word counts lines and the high word columns of one "x" each; both are
            // signed, so negative values scroll back.
            e.firstLine = std::clamp(e.firstLine + static_cast<short>(low), 0, LastFirstLine(hwnd, e));
            e.scrollX = std::clamp(e.scrollX + static_cast<short>(high) * Measure(e).Width("x"), 0,
                                   HorizontalRange(hwnd, e).last);
            Redraw(hwnd);
            PlaceCaret(hwnd, e);
            return TRUE;
        }
        case EM_GETMODIFY: return e.modified ? TRUE : FALSE;
        case EM_SETMODIFY: e.modified = wParam != 0; return 0;
        case EM_GETLINECOUNT: return e.text.LineCount();
        case EM_LINEINDEX: {
            int line = LineArgument(e, wParam);
            return line < e.text.LineCount() ? static_cast<LRESULT>(e.text.LineStart(line)) : -1;
        }
        case EM_LINELENGTH: return LineLengthOf(e, wParam);
        case EM_LINEFROMCHAR: {
            int index = IndexArgument(wParam);
            std::size_t at = index < 0
                                 ? e.SelStart()
                                 : std::min<std::size_t>(static_cast<std::size_t>(index), e.text.Size());
            return e.text.LineOf(at);
        }
        case EM_REPLACESEL:
            ReplaceSelection(hwnd, e, lParam ? reinterpret_cast<const char*>(lParam) : "");
            return 0;
        case EM_GETLINE: return GetLine(hwnd, e, wParam, lParam);
        case EM_LIMITTEXT: {
            // Zero lifts the limit to the store's full capacity. Text that is already longer is
            // not shortened.
            std::size_t limit = wParam == 0 ? EDIT_TEXT_CAPACITY : static_cast<std::size_t>(LOWORD(wParam));
            e.limit = std::min<std::size_t>(limit, EDIT_TEXT_CAPACITY);
            return 0;
        }
        case EM_GETFIRSTVISIBLELINE: return e.firstLine;
        case EM_SETREADONLY: return SetReadOnly(hwnd, wParam);
        case EM_SETPASSWORDCHAR:
            e.passwordChar = static_cast<char>(wParam ? wParam : '*');
            Redraw(hwnd);
            return 0;
        // No undo buffer is kept, the text has no handle of its own (it lives in the control's
        // store), and the formatting rectangle and tab stops are the control's fixed ones.
        case EM_CANUNDO:
        case EM_UNDO:
        case EM_FMTLINES:
        case EM_SETTABSTOPS:
        case EM_GETHANDLE:
        case EM_SETHANDLE:
        case EM_SETRECT:
        case EM_SETRECTNP:
        case EM_EMPTYUNDOBUFFER:
        case EM_GETTHUMB: return 0;
        default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

LRESULT OnSetFocus(HWND hwnd, Edit& e) {
    e.focused = true;
    // Made before it is placed and shown, and as high as a line of the current font.
    CreateCaret(hwnd, 0, CARET_WIDTH, e.lineHeight);
    PlaceCaret(hwnd, e);
    ShowCaret(hwnd);
    Redraw(hwnd);
    NotifyParent(hwnd, EN_SETFOCUS);
    return 0;
}

LRESULT OnKillFocus(HWND hwnd, Edit& e) {
    e.focused = false;
    // Ends a drag that is still going on, so later mouse moves no longer change the selection.
    e.selecting = false;
    DestroyCaret();
    Redraw(hwnd);
    NotifyParent(hwnd, EN_KILLFOCUS);
    return 0;
}

LRESULT OnGetText(const Edit& e, WPARAM capacity, LPARAM lParam) {
    auto* buffer = reinterpret_cast<char*>(lParam);
    if (!buffer || capacity == 0) return 0;
    // One byte of the capacity is kept for the terminator, and the returned count leaves it out.
    std::size_t count = std::min<std::size_t>(capacity - 1, e.text.Size());
    std::memcpy(buffer, e.text.Text().data(), count);
    buffer[count] = '\0';
    return static_cast<LRESULT>(count);
}

LRESULT EditWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) States().Create(hwnd);
    Edit* found = States().Find(hwnd);
    if (!found) return DefWindowProc(hwnd, msg, wParam, lParam);
    Edit& e = *found;
    if (msg >= EM_GETSEL && msg <= EM_SETREADONLY) return OnEditMessage(hwnd, e, msg, wParam, lParam);
    switch (msg) {
        case WM_CREATE: {
            e.lineHeight = LineHeightOf(e.font);
            const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
            // Goes after the line height is known, since the layout depends on it.
            if (cs && cs->lpszName) SetText(hwnd, e, cs->lpszName, false);
            return 0;
        }
        case WM_NCDESTROY: States().Erase(hwnd); return DefWindowProc(hwnd, msg, wParam, lParam);
        case WM_PAINT: return PaintControl(hwnd, Paint);
        // Claims the erasing as done, because Paint fills the background itself; erasing first
        // would make it flicker.
        case WM_ERASEBKGND: return 1;
        case WM_GETDLGCODE:
            // DLGC_HASSETSEL lets a dialog select the text when the user tabs here. A multi-line
            // field also asks for all keys, so that Enter reaches it.
            return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS |
                   (Multiline(hwnd) ? DLGC_WANTALLKEYS : 0);
        case WM_SETFONT:
            e.font = static_cast<HFONT>(wParam);
            e.lineHeight = LineHeightOf(e.font);
            // Widths measured in the old font no longer hold, so every line is measured again.
            e.widest = 0;
            NoteWidths(hwnd, e, 0, e.text.LineCount() - 1);
            if (e.focused) {
                // A caret's height is fixed when it is made, so a new line height needs a new
                // caret, which starts out hidden.
                CreateCaret(hwnd, 0, CARET_WIDTH, e.lineHeight);
                ShowCaret(hwnd);
            }
            ScrollCaretIntoView(hwnd, e);
            PlaceCaret(hwnd, e);
            if (LOWORD(static_cast<std::uintptr_t>(lParam))) Redraw(hwnd);
            return 0;
        case WM_GETFONT: return e.font;
        case WM_SETTEXT: return SetText(hwnd, e, reinterpret_cast<const char*>(lParam), true);
        case WM_GETTEXT: return OnGetText(e, wParam, lParam);
        case WM_GETTEXTLENGTH: return static_cast<LRESULT>(e.text.Size());
        case WM_SIZE:
            // A taller window shows more lines, so the old top line may now be too far down.
            e.firstLine = std::min(e.firstLine, LastFirstLine(hwnd, e));
            ScrollCaretIntoView(hwnd, e);
            PlaceCaret(hwnd, e);
            Redraw(hwnd);
            return 0;
        case WM_ENABLE: Redraw(hwnd); return 0;
        case WM_SETFOCUS: return OnSetFocus(hwnd, e);
        case WM_KILLFOCUS: return OnKillFocus(hwnd, e);
        case WM_KEYDOWN: return OnKeyDown(hwnd, e, wParam);
        case WM_CHAR: return OnChar(hwnd, e, wParam);
        case WM_LBUTTONDOWN: return OnButtonDown(hwnd, e, wParam, MousePoint(lParam));
        case WM_LBUTTONDBLCLK: return OnDoubleClick(hwnd, e, MousePoint(lParam));
        case WM_MOUSEMOVE: return OnMouseMove(hwnd, e, MousePoint(lParam));
        case WM_LBUTTONUP: return OnButtonUp(hwnd, e);
        case WM_MOUSEWHEEL: {
            // The wheel reports 120 for each notch, positive away from the user. -240 is two
            // notches and scrolls 6 lines down, at three lines a notch.
            int notches = static_cast<short>(HIWORD(wParam)) / 120;
            for (int i = 0; i < 3 * (notches < 0 ? -notches : notches); ++i)
                OnVScroll(hwnd, e, notches > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
            return 0;
        }
        case WM_TIMER:
            // The timer drives the repeat while a scroll bar part is held down. The ranges are
            // worked out anew each time, as the last step has moved them.
            if (wParam == ScrollBarTracker::REPEAT_TIMER)
                e.tracker.Repeat(hwnd, Layout(hwnd), VerticalRange(hwnd, e), HorizontalRange(hwnd, e));
            return 0;
        case WM_VSCROLL: return OnVScroll(hwnd, e, wParam, lParam);
        case WM_HSCROLL: return OnHScroll(hwnd, e, wParam, lParam);
        case WM_COPY: Copy(hwnd, e); return 0;
        case WM_CUT:
            if (ReadOnly(hwnd)) return 0;
            Copy(hwnd, e);
            if (e.SelStart() != e.SelEnd()) ReplaceSelection(hwnd, e, "");
            return 0;
        case WM_PASTE:
            if (!ReadOnly(hwnd)) Paste(hwnd, e);
            return 0;
        case WM_CLEAR:
            if (!ReadOnly(hwnd) && e.SelStart() != e.SelEnd()) ReplaceSelection(hwnd, e, "");
            return 0;
        default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

}  // namespace

WindowProc EditProc() {
    return EditWindowProc;
}

}  // namespace platform::controls
