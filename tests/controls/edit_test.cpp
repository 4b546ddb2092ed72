/*
 * Drives real EDIT controls, multi-line panes and single-line fields, through window messages,
 * scripted keys and mouse input, and checks text, selection, scrolling and notifications. The
 * fixture supplies a host window that records what the control reports, and helpers that append
 * text and read the selection. Positions are byte offsets throughout, with CR LF counting as two.
 * Tests that check for a notification after some setup first empty the host's record, so that only
 * the step under test can satisfy them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi.h"
#include "platform/internal/event_loop.h"
#include "platform/internal/input.h"
#include "tests/controls/control_host.h"

using namespace controltest;

namespace {

constexpr DWORD PANE = WS_BORDER | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE;
constexpr int ID = 152;

class EditTest : public testing::Test {
protected:
    HWND MakePane() { return host.Make("EDIT", "", PANE, ID, 300, 200); }
    HWND MakeField(DWORD style, const char* text = "") {
        return host.Make("EDIT", text, WS_BORDER | style, ID, 120, 24);
    }

    static LRESULT Send(HWND hwnd, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) {
        return SendMessage(hwnd, msg, wParam, lParam);
    }
    static void Append(HWND edit, const char* text) {
        // Both ends at 0xFFFF put an empty selection at the end of the text, so the replace below
        // inserts instead of overwriting. The wParam of 1 keeps this step from scrolling; the
        // replace brings the end into view.
        Send(edit, EM_SETSEL, 1, MAKELPARAM(0xFFFF, 0xFFFF));
        Send(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(text));
    }
    // The start is in the low word and the end in the high word, which is why expectations are
    // built with MAKELONG(start, end).
    static DWORD Selection(HWND edit) { return static_cast<DWORD>(Send(edit, EM_GETSEL)); }

    // Each test gets a fresh fixture and so its own host; destroying the host window also destroys
    // the controls made in it.
    ControlHost host;
};

TEST_F(EditTest, EmptyEditHasOneLine) {
    HWND pane = MakePane();
    EXPECT_EQ(Send(pane, EM_GETLINECOUNT), 1);
    EXPECT_EQ(Send(pane, EM_LINEINDEX, 0), 0);
    EXPECT_EQ(Send(pane, EM_LINELENGTH, 0), 0);
    EXPECT_EQ(Send(pane, EM_LINEINDEX, 1), -1);
    EXPECT_EQ(Send(pane, WM_GETTEXTLENGTH), 0);
}

TEST_F(EditTest, LineIndexAndLengthAroundCarriageReturnLineFeed) {
    HWND pane = MakePane();
    SetWindowText(pane, "ab\r\ncde\r\n\r\nf");
    EXPECT_EQ(Send(pane, EM_GETLINECOUNT), 4);
    struct Line {
        int index, length;
    };
    // Each start is the previous start plus length plus two for CR LF: 0 + 2 + 2 = 4, 4 + 3 + 2 =
    // 9, 9 + 0 + 2 = 11.
    const Line lines[] = {{0, 2}, {4, 3}, {9, 0}, {11, 1}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Send(pane, EM_LINEINDEX, static_cast<WPARAM>(i)), lines[i].index) << "line " << i;
        // EM_LINELENGTH takes a character index, not a line number, so the line's start is passed.
        EXPECT_EQ(Send(pane, EM_LINELENGTH, static_cast<WPARAM>(lines[i].index)), lines[i].length)
            << "line " << i;
    }
    // The CR and the LF belong to the line they end.
    EXPECT_EQ(Send(pane, EM_LINELENGTH, 2), 2);
    EXPECT_EQ(Send(pane, EM_LINELENGTH, 3), 2);
    EXPECT_EQ(Send(pane, EM_LINEFROMCHAR, 3), 0);
    EXPECT_EQ(Send(pane, EM_LINEFROMCHAR, 4), 1);
    // -1: the caret's line.
    Send(pane, EM_SETSEL, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(Send(pane, EM_LINEINDEX, static_cast<WPARAM>(-1)), 4);
}

// Indices are unsigned 16-bit up to the store's end; only 0xFFFF is the "-1" form.
TEST_F(EditTest, IndicesPast32767ReachTheWholeStore) {
    HWND pane = MakePane();
    // A limit of 0 opens the whole store, which the 64,000 characters below fill exactly.
    Send(pane, EM_LIMITTEXT, 0);
    // Line 0: 40,000 characters; line 1 from 40,002 to the store's end at 64,000.
    const std::string text = std::string(40000, 'a') + "\r\n" + std::string(23998, 'b');
    Append(pane, text.c_str());
    ASSERT_EQ(Send(pane, WM_GETTEXTLENGTH), 64000);
    struct Case {
        WORD index;
        LRESULT line, length;
    };
    const Case cases[] = {
        {32767, 0, 40000}, {32768, 0, 40000}, {40001, 0, 40000},
        {40002, 1, 23998}, {63999, 1, 23998}, {64000, 1, 23998},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Send(pane, EM_LINEFROMCHAR, c.index), c.line) << c.index;
        EXPECT_EQ(Send(pane, EM_LINELENGTH, c.index), c.length) << c.index;
    }
    EXPECT_EQ(Send(pane, EM_LINEINDEX, 1), 40002);
    Send(pane, EM_SETSEL, 0, MAKELPARAM(63900, 63905));
    EXPECT_EQ(Selection(pane), static_cast<DWORD>(MAKELONG(63900, 63905)));
    // 0xFFFF: the selection's line, and the unselected characters of the selection's lines.
    EXPECT_EQ(Send(pane, EM_LINEFROMCHAR, 0xFFFF), 1);
    EXPECT_EQ(Send(pane, EM_LINEINDEX, 0xFFFF), 40002);
    EXPECT_EQ(Send(pane, EM_LINELENGTH, 0xFFFF), 23998 - 5);
}

TEST_F(EditTest, ReplaceSelAtTheEndAppendsAndLeavesTheCaretBehind) {
    HWND pane = MakePane();
    Append(pane, "Login: root\r\n");
    Append(pane, "Directory: /root");
    EXPECT_EQ(TextOf(pane), "Login: root\r\nDirectory: /root");
    // 11 characters, CR LF and 16 more make 29, and the empty selection sits there.
    EXPECT_EQ(Selection(pane), static_cast<DWORD>(MAKELONG(29, 29)));
    // A selection made by the user gives way to the next append.
    Send(pane, EM_SETSEL, 0, MAKELPARAM(0, 5));
    Append(pane, "\r\n");
    EXPECT_EQ(TextOf(pane), "Login: root\r\nDirectory: /root\r\n");
    EXPECT_EQ(Selection(pane), static_cast<DWORD>(MAKELONG(31, 31)));
}

TEST_F(EditTest, AppendingFollowsTheEndAndSetSelScrollsOnlyWhenAsked) {
    HWND pane = MakePane();
    for (int i = 0; i < 100; ++i) Append(pane, "a line of the reply\r\n");
    LRESULT first = Send(pane, EM_GETFIRSTVISIBLELINE);
    // The pane is 200 pixels high and shows far fewer than 20 lines, so following the end of 100
    // lines puts the top line beyond 80.
    EXPECT_GT(first, 80);
    Append(pane, "one more\r\n");
    // One more line moves the view by exactly one, which shows that the pane scrolls just far
    // enough to keep the caret visible.
    EXPECT_EQ(Send(pane, EM_GETFIRSTVISIBLELINE), first + 1);
    Send(pane, EM_SETSEL, 1, MAKELPARAM(0, 0));
    EXPECT_EQ(Send(pane, EM_GETFIRSTVISIBLELINE), first + 1);
    Send(pane, EM_SETSEL, 0, MAKELPARAM(0, 3));
    EXPECT_EQ(Send(pane, EM_GETFIRSTVISIBLELINE), 0);
    Send(pane, WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(Send(pane, EM_GETFIRSTVISIBLELINE), first + 1);
}

TEST_F(EditTest, HoldingTheDownArrowRepeatsUntilTheButtonGoesUp) {
    HWND pane = MakePane();
    for (int i = 0; i < 100; ++i) Append(pane, "line\r\n");
    Send(pane, EM_SETSEL, 0, MAKELPARAM(0, 0));
    ASSERT_EQ(Send(pane, EM_GETFIRSTVISIBLELINE), 0);
    // The pane's window rectangle on the host's surface: the down arrow is its bottom-right
    // corner above the horizontal bar (a 1-pixel border around the client area).
    RECT client;
    GetClientRect(pane, &client);
    POINT arrow{client.right - 5, client.bottom - GetSystemMetrics(SM_CYHSCROLL) - 5};
    ClientToScreen(pane, &arrow);
    RECT top;
    GetWindowRect(host.Window(), &top);
    platform::backend::InputEvent press;
    press.kind = platform::backend::InputEvent::Kind::MouseDown;
    press.window = host.Window();
    press.button = 1;
    // ClientToScreen gave screen coordinates, while the input event is expressed relative to the
    // host window, so the window's origin is subtracted.
    press.x = arrow.x - top.left;
    press.y = arrow.y - top.top;
    platform::wm::QueueInput(press);
    Pump();
    // The press itself scrolls one line at once, before any time has passed.
    EXPECT_EQ(Send(pane, EM_GETFIRSTVISIBLELINE), 1);
    // Repeats depend on the virtual clock, so a second of holding is simulated without waiting.
    // The Pump that follows lets the program handle what came due.
    platform::loop::AdvanceVirtualClock(1000);
    Pump();
    LRESULT held = Send(pane, EM_GETFIRSTVISIBLELINE);
    EXPECT_GT(held, 2);
    platform::backend::InputEvent release = press;
    release.kind = platform::backend::InputEvent::Kind::MouseUp;
    platform::wm::QueueInput(release);
    Pump();
    // Another simulated second after the release: an unchanged top line shows that the repeat has
    // ended, and the capture must be given back too.
    platform::loop::AdvanceVirtualClock(1000);
    Pump();
    EXPECT_EQ(Send(pane, EM_GETFIRSTVISIBLELINE), held);
    EXPECT_EQ(GetCapture(), 0);
}

TEST_F(EditTest, SetSelUsesFFFFAsTheEndAndReturnsStartAndEnd) {
    HWND pane = MakePane();
    SetWindowText(pane, "0123456789");
    struct Case {
        WORD start, end;
        DWORD expected;
    };
    // For ten characters, 0xFFFF means position 10, a reversed pair such as 7 and 3 comes back as
    // 3 to 7, and an end of 400 is brought down to 10.
    const Case cases[] = {
        {0, 0xFFFF, static_cast<DWORD>(MAKELONG(0, 10))},
        {0xFFFF, 0xFFFF, static_cast<DWORD>(MAKELONG(10, 10))},
        {3, 7, static_cast<DWORD>(MAKELONG(3, 7))},
        {7, 3, static_cast<DWORD>(MAKELONG(3, 7))},
        {4, 400, static_cast<DWORD>(MAKELONG(4, 10))},
    };
    for (const Case& c : cases) {
        Send(pane, EM_SETSEL, 0, MAKELPARAM(c.start, c.end));
        EXPECT_EQ(Selection(pane), c.expected) << c.start << "-" << c.end;
    }
}

TEST_F(EditTest, ReadOnlyRefusesClearCutPasteAndTypingButTakesReplaceSel) {
    HWND pane = MakePane();
    Send(pane, EM_SETREADONLY, 1);
    Append(pane, "reply text");
    // Everything is selected so that clear and cut have something to delete; with an empty
    // selection the text would survive even in a writable control.
    Send(pane, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
    Send(pane, WM_CLEAR);
    Send(pane, WM_CUT);
    Send(pane, WM_CHAR, 'x');
    Send(pane, WM_PASTE);
    EXPECT_EQ(TextOf(pane), "reply text");
    Send(pane, EM_SETREADONLY, 0);
    // The same message that had no effect before now empties the text, so it was the read-only
    // state that held it back and the selection is still in place.
    Send(pane, WM_CLEAR);
    EXPECT_EQ(TextOf(pane), "");
    EXPECT_EQ(Send(pane, EM_GETLINECOUNT), 1);
}

TEST_F(EditTest, AppendBeyondTheStoreIsCutToTheRoomLeftAndReported) {
    HWND pane = MakePane();
    Send(pane, EM_LIMITTEXT, 0);
    std::string block(1598, 'x');
    block += "\r\n";
    // Each block is 1,598 + 2 = 1,600 bytes, so 39 of them take 62,400.
    for (int i = 0; i < 39; ++i) Append(pane, block.c_str());
    Append(pane, std::string(1000, 'y').c_str());  // 63,400 bytes: room for 600 more
    // Forgets the notifications of the appends that fitted, so EN_ERRSPACE can only come from the
    // one that does not.
    host.TakeNotifications();
    // Only the first 600 of these 1,600 bytes fit, all of them 'x', which brings the text to
    // 64,000.
    Append(pane, block.c_str());
    EXPECT_EQ(Send(pane, WM_GETTEXTLENGTH), static_cast<LRESULT>(EDIT_TEXT_CAPACITY));
    EXPECT_TRUE(host.Heard(ID, EN_ERRSPACE));
    Append(pane, "more");
    EXPECT_EQ(Send(pane, WM_GETTEXTLENGTH), static_cast<LRESULT>(EDIT_TEXT_CAPACITY));
    // The line index went along with the cut.
    LRESULT lines = Send(pane, EM_GETLINECOUNT);
    LRESULT last = Send(pane, EM_LINEINDEX, static_cast<WPARAM>(lines - 1));
    // The last line starts at 62,400 and holds 1,000 'y' and 600 'x', so start plus length must
    // equal the 64,000 of the store.
    EXPECT_EQ(last + Send(pane, EM_LINELENGTH, static_cast<WPARAM>(last)),
              static_cast<LRESULT>(EDIT_TEXT_CAPACITY));
}

TEST_F(EditTest, LimitTextStopsTypingAndSaysSo) {
    HWND field = MakeField(ES_AUTOHSCROLL);
    Send(field, EM_LIMITTEXT, 3);
    // The first three characters fill the limit; 'd' is refused and causes EN_MAXTEXT, while the
    // accepted ones cause EN_CHANGE.
    for (char c : std::string("abcd")) Send(field, WM_CHAR, static_cast<WPARAM>(c));
    EXPECT_EQ(TextOf(field), "abc");
    EXPECT_TRUE(host.Heard(ID, EN_MAXTEXT));
    EXPECT_TRUE(host.Heard(ID, EN_CHANGE));
}

// A limit or the store's end never cuts a UTF-8 sequence: the character that does not fit stays out.
TEST_F(EditTest, ACutLeavesOutTheCharacterThatDoesNotFitWhole) {
    struct Case {
        WPARAM limit;
        const char* before;
        const char* insert;
        const char* after;
    };
    const Case cases[] = {
        {4, "ab", "\xE2\x82\xAC", "ab"},                  // three bytes, room for two
        {4, "ab", "x\xC3\xBC", "abx"},                    // the ASCII byte fits, the two-byte one not
        {5, "ab", "\xF0\x9F\x98\x80", "ab"},              // four bytes, room for three
        {5, "ab", "\xC3\xBC\xE2\x82\xAC", "ab\xC3\xBC"},  // the first fits whole
        {3, "ab", "\xFC\xFC", "ab\xFC"},                  // Latin-1 bytes are one byte each
    };
    for (const Case& c : cases) {
        // The field already holds two bytes when the limit is set, so the room for the insertion
        // is the limit minus two.
        HWND field = MakeField(ES_AUTOHSCROLL, c.before);
        Send(field, EM_LIMITTEXT, c.limit);
        host.TakeNotifications();
        Append(field, c.insert);
        EXPECT_EQ(TextOf(field), c.after) << c.insert;
        EXPECT_TRUE(host.Heard(ID, EN_MAXTEXT)) << c.insert;
        DestroyWindow(field);
    }
    // The store's end: one byte left, a two-byte character to append.
    HWND pane = MakePane();
    Send(pane, EM_LIMITTEXT, 0);
    Append(pane, std::string(EDIT_TEXT_CAPACITY - 1, 'x').c_str());
    host.TakeNotifications();
    // One byte is free and the character needs two, so nothing goes in and the length stays at
    // 63,999. Here the store is what runs out, hence EN_ERRSPACE and not the EN_MAXTEXT of a
    // limit.
    Append(pane, "\xC3\xBC");
    EXPECT_EQ(Send(pane, WM_GETTEXTLENGTH), static_cast<LRESULT>(EDIT_TEXT_CAPACITY - 1));
    EXPECT_TRUE(host.Heard(ID, EN_ERRSPACE));
}

TEST_F(EditTest, SingleLineWithoutAutoHScrollRefusesTextWiderThanItself) {
    HWND fixed = MakeField(0);
    std::string typed(60, 'W');
    for (char c : typed) Send(fixed, WM_CHAR, static_cast<WPARAM>(c));
    std::string kept = TextOf(fixed);
    // How many letters fit in 120 pixels depends on the font, so the test only asks that some were
    // kept and some refused.
    EXPECT_GT(kept.size(), 0u);
    EXPECT_LT(kept.size(), typed.size());
    HWND scrolling = MakeField(ES_AUTOHSCROLL);
    for (char c : typed) Send(scrolling, WM_CHAR, static_cast<WPARAM>(c));
    EXPECT_EQ(TextOf(scrolling), typed);
}

TEST_F(EditTest, GetLineCopiesUpToTheCapacityWordWithoutATerminator) {
    HWND pane = MakePane();
    SetWindowText(pane, "first\r\nsecond line");
    char buffer[16];
    // The filler shows how far the control writes: after four copied characters the fifth byte
    // must still be '#', not a terminator.
    std::memset(buffer, '#', sizeof buffer);
    WORD capacity = 4;
    // The caller passes the capacity in the first two bytes of the buffer. The copied line
    // overwrites them, so they have to be set again before the second call.
    std::memcpy(buffer, &capacity, sizeof capacity);
    EXPECT_EQ(Send(pane, EM_GETLINE, 1, reinterpret_cast<LPARAM>(buffer)), 4);
    EXPECT_EQ(std::string(buffer, 5), "seco#");
    capacity = 15;
    std::memcpy(buffer, &capacity, sizeof capacity);
    EXPECT_EQ(Send(pane, EM_GETLINE, 0, reinterpret_cast<LPARAM>(buffer)), 5);
    EXPECT_EQ(std::string(buffer, 5), "first");
}

TEST_F(EditTest, TypingEditsAtTheCaretAndBackspaceTakesCarriageReturnLineFeedTogether) {
    HWND pane = MakePane();
    // Scripted keys go to the window with the focus, unlike the messages sent directly in other
    // tests.
    SetFocus(pane);
    Drive("type ab");
    Drive("key Enter");
    Drive("type c");
    EXPECT_EQ(TextOf(pane), "ab\r\nc");
    Drive("key Backspace");
    // The first Backspace took the 'c'. This one has to take both CR and LF, or "ab\r" would be
    // left.
    Drive("key Backspace");
    EXPECT_EQ(TextOf(pane), "ab");
    EXPECT_TRUE(host.Heard(ID, EN_CHANGE));
}

TEST_F(EditTest, ShiftArrowsSelectAndCopyPutsTheSelectionOnTheClipboard) {
    HWND field = MakeField(ES_AUTOHSCROLL, "finger root");
    SetFocus(field);
    Send(field, EM_SETSEL, 0, MAKELPARAM(0xFFFF, 0xFFFF));
    // From the end at 11, four steps left reach 7, which selects "root".
    for (int i = 0; i < 4; ++i) Drive("key Shift+Left");
    EXPECT_EQ(Selection(field), static_cast<DWORD>(MAKELONG(7, 11)));
    Send(field, WM_COPY);
    // Empties the selection and moves to the front, so that the paste inserts there and does not
    // replace the copied word.
    Send(field, EM_SETSEL, 0, MAKELPARAM(0, 0));
    Send(field, WM_PASTE);
    EXPECT_EQ(TextOf(field), "rootfinger root");
}

TEST_F(EditTest, DoubleClickSelectsTheWordAndDragExtendsTheSelection) {
    HWND field = MakeField(ES_AUTOHSCROLL, "hello world");
    HDC screen = GetDC(0);
    // The right edge of "hello w" gives an x inside "world", whose characters run from 6 to 11.
    int helloWidth = LOWORD(GetTextExtent(screen, "hello w", 7));
    ReleaseDC(0, screen);
    LPARAM inWorld = MAKELPARAM(static_cast<WORD>(helloWidth), 8);
    Send(field, WM_LBUTTONDBLCLK, 0, inWorld);
    EXPECT_EQ(Selection(field), static_cast<DWORD>(MAKELONG(6, 11)));
    // The press near the left edge fixes the start at 0 and the move carries the other end into
    // "world". The exact end depends on the pixel position, so only a lower bound of 6 is checked.
    Send(field, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 8));
    Send(field, WM_MOUSEMOVE, MK_LBUTTON, inWorld);
    Send(field, WM_LBUTTONUP, 0, inWorld);
    EXPECT_EQ(LOWORD(Selection(field)), 0);
    EXPECT_GE(HIWORD(Selection(field)), 6);
    EXPECT_EQ(GetCapture(), 0);
}

// "a", "ü", "€", "😀", "b": one, two, three, four and one byte.
constexpr char MIXED[] =
    "a\xC3\xBC\xE2\x82\xAC\xF0\x9F\x98\x80"
    "b";
// Byte offsets at which a character of MIXED starts, plus the end: 0, 0 + 1, 1 + 2, 3 + 3, 6 + 4
// and 10 + 1.
constexpr WORD BOUNDARIES[] = {0, 1, 3, 6, 10, 11};

TEST_F(EditTest, ArrowsBackspaceAndDeleteStepByWholeUtf8Characters) {
    HWND field = MakeField(ES_AUTOHSCROLL, MIXED);
    SetFocus(field);
    Send(field, EM_SETSEL, 0, MAKELPARAM(0xFFFF, 0xFFFF));
    // The caret starts at 11, so the first Left must reach BOUNDARIES[4], which is 10, and the
    // fifth reaches 0.
    for (int i = 4; i >= 0; --i) {
        Drive("key Left");
        EXPECT_EQ(Selection(field), static_cast<DWORD>(MAKELONG(BOUNDARIES[i], BOUNDARIES[i])));
    }
    // The caret is now at 0 and stays the fixed end, while each Shift+Right moves the other end by
    // a whole character.
    for (int i = 1; i <= 5; ++i) {
        Drive("key Shift+Right");
        EXPECT_EQ(Selection(field), static_cast<DWORD>(MAKELONG(0, BOUNDARIES[i])));
    }
    Send(field, EM_SETSEL, 0, MAKELPARAM(10, 10));
    // Position 10 follows the four-byte character, so bytes 6 to 9 go at once and the caret ends
    // at 6, right after the three-byte one removed next.
    Drive("key Backspace");
    EXPECT_EQ(TextOf(field),
              "a\xC3\xBC\xE2\x82\xAC"
              "b");
    Drive("key Backspace");
    EXPECT_EQ(TextOf(field),
              "a\xC3\xBC"
              "b");
    Send(field, EM_SETSEL, 0, MAKELPARAM(1, 1));
    Drive("key Delete");
    EXPECT_EQ(TextOf(field), "ab");
    // Bytes outside a valid sequence are characters of their own, one step each.
    SetWindowText(field, "\xFC\xE2\x82");
    Send(field, EM_SETSEL, 0, MAKELPARAM(0xFFFF, 0xFFFF));
    // E2 82 is the beginning of a three-byte sequence without its last byte, so Backspace takes
    // only the 82.
    Drive("key Backspace");
    EXPECT_EQ(TextOf(field), "\xFC\xE2");
    // Typed text arrives as its UTF-8 bytes and goes in whole.
    Drive("type \xE2\x82\xAC");
    EXPECT_EQ(TextOf(field), "\xFC\xE2\xE2\x82\xAC");
    // The stray E2 at offset 1 does not join the complete sequence after it, so Left goes from 5
    // to 2 in one step.
    Drive("key Left");
    EXPECT_EQ(Selection(field), static_cast<DWORD>(MAKELONG(2, 2)));
}

TEST_F(EditTest, ClicksAndDragsLandOnCharacterBoundaries) {
    HWND field = MakeField(ES_AUTOHSCROLL, MIXED);
    HDC screen = GetDC(0);
    // Widths must be measured in the field's own font, or the computed edges would not match where
    // it draws the characters.
    HGDIOBJ old = SelectObject(screen, static_cast<HGDIOBJ>(Send(field, WM_GETFONT)));
    auto extent = [&](WORD bytes) { return static_cast<int>(LOWORD(GetTextExtent(screen, MIXED, bytes))); };
    std::vector<int> edges;
    for (WORD b : BOUNDARIES) edges.push_back(extent(b));
    SelectObject(screen, old);
    ReleaseDC(0, screen);
    RECT format;
    // The text begins at the left of the formatting rectangle, so this offset is added to each
    // measured edge.
    Send(field, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
    for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
        SCOPED_TRACE(i);
        // A little left and a little right of the middle of each character.
        int middle = format.left + (edges[i] + edges[i + 1]) / 2;
        LPARAM before = MAKELPARAM(static_cast<WORD>(middle - 1), 8);
        LPARAM after = MAKELPARAM(static_cast<WORD>(middle + 2), 8);
        // A click left of the middle puts the caret before the character. For the three-byte one
        // that is offset 3, never 4 or 5 inside it.
        Send(field, WM_LBUTTONDOWN, MK_LBUTTON, before);
        Send(field, WM_LBUTTONUP, 0, before);
        EXPECT_EQ(Selection(field), static_cast<DWORD>(MAKELONG(BOUNDARIES[i], BOUNDARIES[i])));
        // Dragging from the text's left edge to just past the middle takes the whole character in;
        // for the three-byte one the selection becomes 0 to 6.
        Send(field, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(static_cast<WORD>(format.left), 8));
        Send(field, WM_MOUSEMOVE, MK_LBUTTON, after);
        Send(field, WM_LBUTTONUP, 0, after);
        EXPECT_EQ(Selection(field), static_cast<DWORD>(MAKELONG(0, BOUNDARIES[i + 1])));
    }
}

TEST_F(EditTest, DialogCodesSayWhatTheEditWants) {
    UINT single = static_cast<UINT>(Send(MakeField(0), WM_GETDLGCODE));
    UINT multi = static_cast<UINT>(Send(MakePane(), WM_GETDLGCODE));
    EXPECT_EQ(single, DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS);
    // DLGC_WANTALLKEYS is the only difference: it makes a dialog leave Enter to a multi-line edit,
    // while for a single-line one Enter can still press the default button.
    EXPECT_EQ(multi, DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS | DLGC_WANTALLKEYS);
}

TEST_F(EditTest, PaintingAsksTheParentForColoursAndKeepsToItsWindow) {
    HWND pane = MakePane();
    Append(pane, "some text");
    // Discards requests from earlier painting, so what is taken after UpdateWindow belongs to that
    // repaint.
    host.TakeColourRequests();
    UpdateWindow(pane);
    std::vector<HWND> asked = host.TakeColourRequests();
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.front(), pane);
}

TEST_F(EditTest, FontChangeIsKeptAndReported) {
    HWND pane = MakePane();
    HGDIOBJ fixed = GetStockObject(SYSTEM_FIXED_FONT);
    Send(pane, WM_SETFONT, fixed, TRUE);
    EXPECT_EQ(static_cast<HGDIOBJ>(Send(pane, WM_GETFONT)), fixed);
}

}  // namespace
