// The dialog manager without the test driver: templates, IsDialogMessage, the item calls, and
// message boxes answered at once by the headless backend.
#include "platform/dialog.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/controls.h"
#include "platform/gdi.h"
#include "tests/dialog/dialog_resources.h"
#include "tests/dialog/platform_test_main.h"

namespace {

// Runs each test on a fresh modeless dialog, so keys reach it only when Press hands them over and
// no modal loop takes part.
class DialogTest : public testing::Test {
protected:
    void SetUp() override {
        RecordedCommands().clear();
        dialog = CreateDialogIndirectParam(0, &kTestDialog, 0, RecordingDialogProc, 0);
        ASSERT_NE(dialog, 0);
        // The template has no WS_VISIBLE, so the dialog must be shown by hand before the focus and
        // the keys are tried.
        ShowWindow(dialog, SW_SHOW);
        PumpMessages();
    }
    void TearDown() override {
        if (IsWindow(dialog)) DestroyWindow(dialog);
        PumpMessages();
    }

    // A key message as the loop takes it: sent to the focus window, handed to IsDialogMessage.
    BOOL Press(UINT message, WPARAM key) {
        MSG msg;
        // The focus is read anew for each key, because the key before may have moved it.
        msg.hwnd = GetFocus();
        msg.message = message;
        msg.wParam = key;
        msg.lParam = 1;
        // The result tells whether the dialog manager took the key. A message it leaves alone is
        // not dispatched here.
        BOOL handled = IsDialogMessage(dialog, &msg);
        PumpMessages();
        return handled;
    }

    int FocusId() { return GetDlgCtrlID(GetFocus()); }
    // Asks the button itself through WM_GETDLGCODE, so it sees the present style and not the one
    // in the template.
    bool IsDefault(int id) {
        return SendMessage(GetDlgItem(dialog, id), WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON;
    }

    HWND dialog = 0;
};

TEST_F(DialogTest, TemplateControlsAreCreatedInDialogUnits) {
    HWND edit = GetDlgItem(dialog, ID_NAME);
    ASSERT_NE(edit, 0);
    RECT r;
    GetWindowRect(edit, &r);
    // 8 x 16 base units: x units are 2 pixels, y units 2 pixels.
    EXPECT_EQ(r.right - r.left, 200);
    EXPECT_EQ(r.bottom - r.top, 24);
    // The template's 200 x 100 units measure the client area, without caption and frame, hence
    // exactly 400 x 200 pixels.
    RECT client;
    GetClientRect(dialog, &client);
    EXPECT_EQ(client.right, 400);
    EXPECT_EQ(client.bottom, 200);
    // A quarter of the base width and an eighth of its height make one unit, so 4 x 8 units map
    // back to the full 8 x 16 pixels. The rectangle is converted in place.
    RECT units{0, 0, 4, 8};
    MapDialogRect(dialog, &units);
    EXPECT_EQ(units.right, 8);
    EXPECT_EQ(units.bottom, 16);
}

TEST_F(DialogTest, FirstFocusGoesToTheFirstTabStopWithItsTextSelected) {
    EXPECT_EQ(FocusId(), ID_NAME);
    // EM_GETSEL packs the start into the low word and the end into the high word; 0 to 7 covers
    // all of "initial".
    EXPECT_EQ(SendDlgItemMessage(dialog, ID_NAME, EM_GETSEL, 0, 0), MAKELONG(0, 7));
}

TEST_F(DialogTest, TabWalksTheTabStopsSkippingDisabledAndPlainControlsAndWraps) {
    // The walk starts at the name edit, so the edit comes last, after the wrap.
    const int expected[] = {ID_VERBOSE, IDOK, IDCANCEL, ID_HELP, ID_NAME};
    for (int id : expected) {
        EXPECT_TRUE(Press(WM_KEYDOWN, VK_TAB));
        EXPECT_EQ(FocusId(), id);
    }
    // Coming back by Tab selects the edit's whole text again.
    SendDlgItemMessage(dialog, ID_NAME, EM_SETSEL, 0, MAKELPARAM(2, 3));
    // There are five tab stops, so five presses make one full round. The selection was narrowed to
    // 2..3 beforehand, so 0..7 afterwards can only come from the return by Tab.
    for (int i = 0; i < 5; ++i) Press(WM_KEYDOWN, VK_TAB);
    EXPECT_EQ(FocusId(), ID_NAME);
    EXPECT_EQ(SendDlgItemMessage(dialog, ID_NAME, EM_GETSEL, 0, 0), MAKELONG(0, 7));
}

// RecordingDialogProc never ends the dialog, so Escape still finds it open after Enter, and both
// commands are recorded.
TEST_F(DialogTest, EnterPressesTheDefaultButtonAndEscapeCancels) {
    EXPECT_TRUE(Press(WM_KEYDOWN, VK_RETURN));
    EXPECT_TRUE(Press(WM_CHAR, '\r'));  // its character is swallowed, not typed into the edit
    EXPECT_TRUE(Press(WM_KEYDOWN, VK_ESCAPE));
    EXPECT_EQ(RecordedCommands(), (std::vector<int>{IDOK, IDCANCEL}));
    // Still the seven letters of "initial": neither key changed the edit.
    EXPECT_EQ(GetWindowTextLength(GetDlgItem(dialog, ID_NAME)), 7);
}

// Starts on the check box, from where three tabs lead over OK and Cancel to Help. Enter then has
// to press Help, which proves that the moved default is acted on and not merely drawn.
TEST_F(DialogTest, DefaultButtonFollowsTheFocusAmongPushButtons) {
    SetFocus(GetDlgItem(dialog, ID_VERBOSE));
    for (int i = 0; i < 3; ++i) Press(WM_KEYDOWN, VK_TAB);  // OK, Cancel, Help
    ASSERT_EQ(FocusId(), ID_HELP);
    EXPECT_TRUE(IsDefault(ID_HELP));
    EXPECT_FALSE(IsDefault(IDOK));
    Press(WM_KEYDOWN, VK_RETURN);
    EXPECT_EQ(RecordedCommands(), std::vector<int>{ID_HELP});

    Press(WM_KEYDOWN, VK_TAB);  // back to the edit: OK is the default again
    EXPECT_EQ(FocusId(), ID_NAME);
    EXPECT_TRUE(IsDefault(IDOK));
    EXPECT_FALSE(IsDefault(ID_HELP));
}

TEST_F(DialogTest, AltMnemonicsReachLabelledControlsAndButtons) {
    // Starts away from the edit, so that Alt+N has a move to show.
    SetFocus(GetDlgItem(dialog, IDCANCEL));
    // A static label's mnemonic moves to the control after it.
    EXPECT_TRUE(Press(WM_SYSCHAR, 'n'));
    EXPECT_EQ(FocusId(), ID_NAME);
    EXPECT_EQ(SendDlgItemMessage(dialog, ID_NAME, EM_GETSEL, 0, 0), MAKELONG(0, 7));
    // A check box's mnemonic focuses and toggles it.
    EXPECT_TRUE(Press(WM_SYSCHAR, 'V'));
    EXPECT_EQ(FocusId(), ID_VERBOSE);
    EXPECT_EQ(IsDlgButtonChecked(dialog, ID_VERBOSE), 1u);
    // A push button's mnemonic clicks it.
    EXPECT_TRUE(Press(WM_SYSCHAR, 'h'));
    // The label's mnemonic only moved the focus and so recorded nothing; the check box and Help
    // each reported one click.
    EXPECT_EQ(RecordedCommands(), (std::vector<int>{ID_VERBOSE, ID_HELP}));
}

TEST_F(DialogTest, PlainLettersAreMnemonicsOnlyWhenTheFocusIsNotAnEdit) {
    Press(WM_CHAR, 'v');  // typed into the edit
    EXPECT_EQ(FocusId(), ID_NAME);
    EXPECT_EQ(IsDlgButtonChecked(dialog, ID_VERBOSE), 0u);

    // The same letter now meets a push button, which takes no typed text, so it counts as a
    // mnemonic.
    SetFocus(GetDlgItem(dialog, IDCANCEL));
    Press(WM_CHAR, 'v');
    EXPECT_EQ(FocusId(), ID_VERBOSE);
    EXPECT_EQ(IsDlgButtonChecked(dialog, ID_VERBOSE), 1u);
}

TEST_F(DialogTest, ItemCallsReadAndSetControls) {
    struct Case {
        const char* text;
        BOOL isSigned;
        UINT value;
        BOOL translated;
    };
    // Numbers have 16-bit limits: 65535 is the largest unsigned value, 65536 overflows, and 32768
    // is already too large when signed. Leading blanks are accepted; trailing letters, an empty
    // text and a minus sign in an unsigned read are refused with value 0.
    const Case cases[] = {
        {"42", FALSE, 42, TRUE},       {"  7", FALSE, 7, TRUE},    {"-5", TRUE, static_cast<UINT>(-5), TRUE},
        {"-5", FALSE, 0, FALSE},       {"12x", FALSE, 0, FALSE},   {"", FALSE, 0, FALSE},
        {"65535", FALSE, 65535, TRUE}, {"65536", FALSE, 0, FALSE}, {"32768", TRUE, 0, FALSE},
    };
    for (const Case& c : cases) {
        SetDlgItemText(dialog, ID_NAME, c.text);
        // Starts at neither TRUE nor FALSE, so the comparison also proves that the call wrote the
        // flag.
        BOOL translated = -1;
        EXPECT_EQ(GetDlgItemInt(dialog, ID_NAME, &translated, c.isSigned), c.value) << c.text;
        EXPECT_EQ(translated, c.translated) << c.text;
    }
    SetDlgItemInt(dialog, ID_NAME, static_cast<UINT>(-12), TRUE);
    char text[16];
    // The returned length leaves out the terminating null: "-12" gives 3.
    EXPECT_EQ(GetDlgItemText(dialog, ID_NAME, text, sizeof text), 3);
    EXPECT_STREQ(text, "-12");

    CheckDlgButton(dialog, ID_VERBOSE, BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dialog, ID_VERBOSE), 1u);
    EXPECT_EQ(GetDlgItem(dialog, 999), 0);
}

// WS_GROUP opens a group that lasts until the next item with that style, so 301 to 303 form one
// group and OK forms its own.
const DialogTemplate kRadioDialog{
    WS_POPUP | WS_CAPTION | DS_MODALFRAME,
    0,
    0,
    120,
    60,
    "Radios",
    nullptr,
    0,
    {
        {"BUTTON", "One", 301, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 4, 4, 50, 10},
        {"BUTTON", "Two", 302, BS_AUTORADIOBUTTON, 4, 16, 50, 10},
        {"BUTTON", "Three", 303, BS_AUTORADIOBUTTON, 4, 28, 50, 10},
        {"BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 60, 40, 40, 14},
    }};

TEST(DialogGroupTest, ArrowsMoveWithinTheGroupAndWrap) {
    HWND dialog = CreateDialogIndirectParam(0, &kRadioDialog, 0, RecordingDialogProc, 0);
    ASSERT_NE(dialog, 0);
    ASSERT_EQ(GetDlgCtrlID(GetFocus()), 301);
    // Starting at 301, Down and Right go forward and Up and Left go back: 302, 303, wrap to 301,
    // wrap to 303, then 302. OK is never reached, since it lies outside the group.
    const std::pair<WPARAM, int> steps[] = {
        {VK_DOWN, 302}, {VK_RIGHT, 303}, {VK_DOWN, 301}, {VK_UP, 303}, {VK_LEFT, 302},
    };
    for (const auto& [key, id] : steps) {
        MSG msg;
        msg.hwnd = GetFocus();
        msg.message = WM_KEYDOWN;
        msg.wParam = key;
        EXPECT_TRUE(IsDialogMessage(dialog, &msg));
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), id) << key;
    }
    // A group with a single member leads back to itself.
    EXPECT_EQ(GetNextDlgGroupItem(dialog, GetDlgItem(dialog, IDOK), FALSE), GetDlgItem(dialog, IDOK));
    DestroyWindow(dialog);
}

HBRUSH backgroundBrush = 0;

// The brush travels as the procedure's return value. 0 means no choice was made, which leaves the
// background to the default grey.
BOOL ColouringProc(HWND, UINT msg, WPARAM, LPARAM lParam) {
    if (msg == WM_CTLCOLOR && HIWORD(lParam) == CTLCOLOR_DLG) return static_cast<BOOL>(backgroundBrush);
    return msg == WM_INITDIALOG;
}

// Paints an empty dialog with the given colour and reads one pixel back. An argument of 0 stands
// for no brush at all, so black cannot be asked for.
COLORREF PaintedBackground(COLORREF asked) {
    backgroundBrush = asked ? CreateSolidBrush(asked) : 0;
    static const DialogTemplate empty{WS_POPUP | WS_VISIBLE, 0, 0, 40, 20, "", nullptr, 0, {}};
    HWND dialog = CreateDialogIndirectParam(0, &empty, 0, ColouringProc, 0);
    // The paint has to run before GetPixel, or the pixel would not yet show the brush.
    PumpMessages();
    HDC hdc = GetDC(dialog);
    COLORREF pixel = GetPixel(hdc, 5, 5);
    ReleaseDC(dialog, hdc);
    // The window goes first, so the brush is not deleted while the dialog could still paint with
    // it.
    DestroyWindow(dialog);
    if (backgroundBrush) DeleteObject(backgroundBrush);
    return pixel;
}

TEST(DialogBackgroundTest, DialogProcedureChoosesTheBrushElseButtonFaceGrey) {
    EXPECT_EQ(PaintedBackground(RGB(255, 0, 0)), RGB(255, 0, 0));
    EXPECT_EQ(PaintedBackground(0), RGB(192, 192, 192));
}

BOOL ProcEndingAtInit(HWND dialog, UINT msg, WPARAM, LPARAM lParam) {
    if (msg != WM_INITDIALOG) return FALSE;
    // While the box runs, its owner takes no input.
    HWND owner = static_cast<HWND>(lParam);
    // Ending during WM_INITDIALOG means the box never waits for input. The result carries the
    // finding: 42 if the owner was disabled, 1 if it was not.
    EndDialog(dialog, IsWindowEnabled(owner) ? 1 : 42);
    return TRUE;
}

// The class is registered on the first call only, since several tests come here and a second
// registration of the name would fail.
HWND CreateOwner() {
    static const bool registered = [] {
        WNDCLASS wc;
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = "DialogTestOwner";
        return RegisterClass(&wc) != 0;
    }();
    EXPECT_TRUE(registered);
    return CreateWindow("DialogTestOwner", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, 0, 0, 0,
                        nullptr);
}

TEST(DialogBoxTest, DisablesTheOwnerWhileItRunsAndReturnsEndDialogsResult) {
    HWND owner = CreateOwner();
    // The owner is passed twice: once to be disabled, and once as the parameter that
    // ProcEndingAtInit receives in lParam.
    EXPECT_EQ(DialogBoxIndirectParam(0, &kTestDialog, owner, ProcEndingAtInit, owner), 42);
    EXPECT_TRUE(IsWindowEnabled(owner));
    DestroyWindow(owner);
}

TEST(DialogBoxTest, MissingTemplateGivesMinusOneAndLeavesTheOwnerEnabled) {
    HWND owner = CreateOwner();
    EXPECT_EQ(DialogBox(0, "NOSUCH", owner, RecordingDialogProc), -1);
    EXPECT_EQ(DialogBoxIndirectParam(0, nullptr, owner, RecordingDialogProc, 0), -1);
    EXPECT_TRUE(IsWindowEnabled(owner));
    // The counterpart to "NOSUCH": a name that TestResources does hold gives a dialog. That dialog
    // is owned by the window destroyed next and goes with it.
    EXPECT_NE(CreateDialog(0, "TEST", owner, RecordingDialogProc), 0);
    DestroyWindow(owner);
}

TEST(MessageBoxTest, HeadlessPrintsOneLineAndAnswersWithTheDefaultButton) {
    struct Case {
        UINT type;
        int answer;
    };
    // MB_DEFBUTTON2 and 3 count positions from the left, so the second of Abort, Retry, Ignore is
    // IDRETRY. Without such a flag the first button answers.
    const Case cases[] = {
        {MB_OK, IDOK},
        {MB_OKCANCEL | MB_ICONQUESTION, IDOK},
        {MB_YESNO | MB_DEFBUTTON2, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_RETRYCANCEL | MB_DEFBUTTON2 | MB_TASKMODAL, IDCANCEL},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(MessageBox(0, "Line one\nline two", "Caption", c.type), c.answer) << c.type;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "Caption: Line one\\nline two\n");
    }
}

TEST(MessageBoxTest, NullCaptionShowsError) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBox(0, "Text not found!", nullptr, MB_OK), IDOK);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: Text not found!\n");
}

}  // namespace
