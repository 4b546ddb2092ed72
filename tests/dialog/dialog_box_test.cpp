// Modal dialogs and message boxes answered through the test driver, as a user at the keyboard
// and the mouse would answer them.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/testing/driver.h"
#include "tests/dialog/dialog_resources.h"
#include "tests/dialog/platform_test_main.h"

namespace {

// Control state copied out while the dialog still exists, since the tests read it after
// DialogBoxIndirectParam has returned. It sits in a global because a dialog procedure is a plain
// function with no place for a fixture pointer.
struct Answer {
    std::string name;
    UINT verbose = 0;
    int focusAtEnd = 0;
};
Answer answer;

// Ends the box on a click of OK or Cancel, with the button's id as the result. The message then
// still goes on to RecordingDialogProc, so the closing click also ends up in RecordedCommands.
BOOL AnsweringProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_COMMAND && HIWORD(lParam) == BN_CLICKED &&
        (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        char text[64];
        GetDlgItemText(dialog, ID_NAME, text, sizeof text);
        answer.name = text;
        answer.verbose = IsDlgButtonChecked(dialog, ID_VERBOSE);
        // The focus has to be read before EndDialog, which hides the box and hands activation back
        // to the owner.
        answer.focusAtEnd = GetDlgCtrlID(GetFocus());
        EndDialog(dialog, LOWORD(wParam));
    }
    return RecordingDialogProc(dialog, msg, wParam, lParam);
}

class DriverDialogTest : public testing::Test {
protected:
    void SetUp() override {
        // main starts the program with the driver detached, so this fixture attaches it before any
        // script is queued.
        platform::driver::Attach();
        RecordedCommands().clear();
        answer = Answer{};
        // A class name can be registered just once, while SetUp runs for each test; the static
        // initialiser registers on the first run and keeps the outcome for the later ones.
        static const bool registered = [] {
            WNDCLASS wc;
            wc.lpfnWndProc = DefWindowProc;
            wc.lpszClassName = "DriverTestOwner";
            return RegisterClass(&wc) != 0;
        }();
        ASSERT_TRUE(registered);
        owner = CreateWindow("DriverTestOwner", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, 0,
                             0, 0, nullptr);
        PumpMessages();
    }
    void TearDown() override {
        // A script that is still unfinished fails the test even when the dialog gave the expected
        // result.
        EXPECT_FALSE(platform::driver::Busy());
        DestroyWindow(owner);
        PumpMessages();
    }
    // The script must be queued first: DialogBoxIndirectParam returns only after EndDialog, so the
    // steps have to be waiting when its modal loop starts.
    int RunDialog(const char* script) {
        platform::driver::Queue(script);
        return DialogBoxIndirectParam(0, &kTestDialog, owner, AnsweringProc, 0);
    }

    HWND owner = 0;
};

TEST_F(DriverDialogTest, TypingReplacesTheSelectedTextBlanksIncludedAndSpaceTogglesTheCheckBox) {
    // The focus starts in the name edit with "initial" selected, so typing replaces it. One blank
    // separates the command from its text, which leaves " hello " with a blank on both sides. Tab
    // then moves to the check box, Space ticks it and Enter presses OK, the default button.
    int result = RunDialog(
        "wait-window Test\n"
        "type  hello \n"
        "key Tab\n"
        "key Space\n"
        "key Enter\n");
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(answer.name, " hello ");
    EXPECT_EQ(answer.verbose, 1u);
    EXPECT_TRUE(IsWindowEnabled(owner));
}

// From the name edit the first Shift+Tab wraps round to Help and the second steps back to Cancel.
// Esc gives IDCANCEL wherever the focus is, so only focusAtEnd shows that the walk was right.
TEST_F(DriverDialogTest, ShiftTabGoesBackwardsAndWraps) {
    EXPECT_EQ(RunDialog("key Shift+Tab\n"
                        "key Shift+Tab\n"
                        "key Esc\n"),
              IDCANCEL);
    EXPECT_EQ(answer.focusAtEnd, IDCANCEL);
}

TEST_F(DriverDialogTest, AltMnemonicAndClicksWorkThroughTheKeyboardAndMouse) {
    EXPECT_EQ(RunDialog("key Alt+V\n"
                        "click 103\n"  // disabled: nothing happens
                        "click 105\n"
                        "click 1\n"),
              IDOK);
    EXPECT_EQ(answer.verbose, 1u);
    // The list proves the order as well as the effect: Alt+V reports the check box's click, the
    // disabled button 103 adds no entry, then come Help and OK.
    EXPECT_EQ(RecordedCommands(), (std::vector<int>{ID_VERBOSE, ID_HELP, IDOK}));
}

bool helpWasDefault = false;

// Samples the default-button state during Help's command, while the buttons still exist. Both
// halves matter: Help must have gained the default style and OK must have lost it.
BOOL HelpDefaultProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_COMMAND && LOWORD(wParam) == ID_HELP) {
        helpWasDefault = (SendDlgItemMessage(dialog, ID_HELP, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) &&
                         !(SendDlgItemMessage(dialog, IDOK, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON);
    }
    return AnsweringProc(dialog, msg, wParam, lParam);
}

TEST_F(DriverDialogTest, ClickedPushButtonBecomesTheDefault) {
    helpWasDefault = false;
    platform::driver::Queue("click 105\nkey Esc\n");
    EXPECT_EQ(DialogBoxIndirectParam(0, &kTestDialog, owner, HelpDefaultProc, 0), IDCANCEL);
    EXPECT_TRUE(helpWasDefault);
}

// What a dialog procedure saw after its EndDialog, while it went on working as a query that waits
// on the network does: dispatching messages until the owner's button (which shares its id with the
// dialog's name field) is clicked.
struct AfterEnd {
    // The starting values are the opposite of what the test expects, so a procedure that never
    // reached its EndDialog branch fails the checks instead of passing them by accident.
    bool dialogVisible = true;
    bool ownerEnabled = false;
    HWND active = 0;
    bool ownerButtonClicked = false;
};
AfterEnd afterEnd;

// On the OK click it ends the dialog, notes the state of dialog and owner at once, and then keeps
// dispatching messages from inside the same call. Other messages take the ordinary recording path.
BOOL WorkingAfterEndProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg != WM_COMMAND || LOWORD(wParam) != IDOK || HIWORD(lParam) != BN_CLICKED)
        return RecordingDialogProc(dialog, msg, wParam, lParam);
    EndDialog(dialog, IDOK);
    afterEnd.dialogVisible = IsWindowVisible(dialog);
    afterEnd.ownerEnabled = IsWindowEnabled(GetWindow(dialog, GW_OWNER));
    afterEnd.active = GetActiveWindow();
    MSG m;
    // Two ways out: OwnerWithButtonProc sets the flag, or the message queue is empty and the
    // driver has nothing left to do. Without the second, a click that never arrived would loop for
    // ever.
    while (!afterEnd.ownerButtonClicked) {
        // PeekMessage returns at once when there is no message, which lets the loop look at Busy;
        // a blocking GetMessage would not.
        if (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessage(&m);
        } else if (!platform::driver::Busy()) {
            break;
        }
    }
    return TRUE;
}

LRESULT OwnerWithButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_COMMAND && LOWORD(wParam) == ID_NAME && HIWORD(lParam) == BN_CLICKED)
        afterEnd.ownerButtonClicked = true;
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

TEST_F(DriverDialogTest, EndDialogHidesTheBoxAndGivesTheOwnerBackBeforeTheProcedureReturns) {
    static const bool registered = [] {
        WNDCLASS wc;
        wc.lpfnWndProc = OwnerWithButtonProc;
        wc.lpszClassName = "OwnerWithButton";
        return RegisterClass(&wc) != 0;
    }();
    ASSERT_TRUE(registered);
    HWND main = CreateWindow("OwnerWithButton", "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, 0,
                             0, 0, nullptr);
    // For a child window the menu argument carries the control id, here the 101 that the script
    // clicks.
    CreateWindow("BUTTON", "Cancel", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 10, 80, 24, main,
                 static_cast<HMENU>(ID_NAME), 0, nullptr);
    PumpMessages();
    afterEnd = AfterEnd{};
    // "click 1" enters the loop in WorkingAfterEndProc, and "click 101" is played from within it.
    // The second click must reach the owner's button although the hidden dialog still has an edit
    // with the same id.
    platform::driver::Queue("wait-window Test\nclick 1\nclick 101\n");
    EXPECT_EQ(DialogBoxIndirectParam(0, &kTestDialog, main, WorkingAfterEndProc, 0), IDOK);
    EXPECT_FALSE(afterEnd.dialogVisible);
    EXPECT_TRUE(afterEnd.ownerEnabled);
    // The fixture's own window is open too, so the check names the window that owned this dialog.
    EXPECT_EQ(afterEnd.active, main);
    EXPECT_TRUE(afterEnd.ownerButtonClicked);
    EXPECT_TRUE(IsWindowEnabled(main));
    DestroyWindow(main);
    PumpMessages();
}

TEST_F(DriverDialogTest, MessageBoxIsAModalWindowTheScriptAnswers) {
    std::string dumpPath = testing::TempDir() + "message-box-dump.json";
    // The dump is taken while the box is open, since its buttons and the disabled owner can be
    // seen only then. Button 7 is IDNO.
    platform::driver::Queue("wait-window Question\ndump " + dumpPath + "\nclick 7\n");
    testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBox(owner, "Go on?\nSure?", "Question", MB_YESNO | MB_ICONQUESTION), IDNO);
    // The line break in the text is printed as a backslash and an n, which keeps each message on
    // one line of stderr.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Question: Go on?\\nSure?\n");
    EXPECT_TRUE(IsWindowEnabled(owner));
    // While it was open: both lines of text, the two buttons, and the owner disabled.
    std::ifstream in(dumpPath);
    std::string dump((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(dumpPath.c_str());
    EXPECT_NE(dump.find("\"text\":\"Go on?\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("\"text\":\"Sure?\""), std::string::npos);
    EXPECT_NE(dump.find("\"id\":6,\"text\":\"&Yes\""), std::string::npos);
    EXPECT_NE(dump.find("\"id\":7,\"text\":\"&No\""), std::string::npos);
    std::size_t ownerAt = dump.find("\"text\":\"Owner\"");
    ASSERT_NE(ownerAt, std::string::npos);
    // The "enabled":false has to come before the first closing brace after the owner's text, so
    // that it belongs to the owner's entry and not to a later window. If it is missing, find gives
    // npos and the comparison fails.
    EXPECT_LT(dump.find("\"enabled\":false", ownerAt), dump.find('}', ownerAt));

    platform::driver::Queue("wait-window Question\nkey Enter\n");
    // Enter picks the default button, which MB_DEFBUTTON2 moves from Yes to No.
    EXPECT_EQ(MessageBox(owner, "Go on?", "Question", MB_YESNO | MB_DEFBUTTON2), IDNO);
    platform::driver::Queue("wait-window Note\nkey Esc\n");
    // With OK as the only button, Esc answers IDOK.
    EXPECT_EQ(MessageBox(0, "Done.", "Note", MB_OK | MB_TASKMODAL), IDOK);
    EXPECT_TRUE(IsWindowEnabled(owner));
}

}  // namespace
