/*
 * Opens the common find dialog over a plain owner window and checks what that owner is told.
 * OwnerProc turns each registered find message into a Report in the shared reports vector; the
 * tests open the dialog through Open, drive it by sending WM_COMMAND or WM_CLOSE straight to it,
 * and then read reports. No message loop runs, so the tests count on a report having arrived by
 * the time the send returns. The vector outlives a test, so it has to be emptied before each one.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/commdlg.h"
#include "platform/controls.h"
#include "tests/controls/control_host.h"

using namespace controltest;

namespace {

constexpr int FIND_WHAT = 1152;

// One find message as the owner saw it. The text is copied while the message is handled, so a
// later change to the caller's buffer does not alter it.
struct Report {
    DWORD flags;
    LPARAM record;
    std::string text;
};

std::vector<Report> reports;

LRESULT OwnerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The number is assigned at run time, so it cannot be a case label and is compared here
    // instead.
    if (msg == RegisterWindowMessage(FINDMSGSTRING)) {
        auto* request = reinterpret_cast<FINDREPLACE*>(lParam);
        reports.push_back(Report{request->Flags, lParam, request->lpstrFindWhat});
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

class FindDialogTest : public testing::Test {
protected:
    void SetUp() override {
        // Each test gets a new fixture object, but a window class stays registered for the whole
        // process, so the flag is static and the class is registered once.
        static bool registered = false;
        if (!registered) {
            WNDCLASS wc;
            wc.lpfnWndProc = OwnerProc;
            wc.lpszClassName = "FindOwner";
            RegisterClass(&wc);
            registered = true;
        }
        owner = CreateWindow("FindOwner", "Kestrova", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, 0, 0,
                             0, nullptr);
        reports.clear();
        std::memset(findWhat, 0, sizeof findWhat);
        request.lStructSize = sizeof request;
        request.hwndOwner = owner;
        request.Flags = FR_HIDEUPDOWN | FR_HIDEMATCHCASE | FR_HIDEWHOLEWORD;
        request.lpstrFindWhat = findWhat;
        // The length counts the terminating null: 16 bytes hold at most 15 characters.
        request.wFindWhatLen = sizeof findWhat;
    }
    void TearDown() override { DestroyWindow(owner); }

    HWND Open(const char* text) {
        // Copies at most 15 characters, so the last byte keeps the zero from SetUp and the text
        // stays terminated.
        std::strncpy(findWhat, text, sizeof findWhat - 1);
        return FindText(&request);
    }
    static void SetField(HWND dialog, const char* text) { SetDlgItemText(dialog, FIND_WHAT, text); }

    HWND owner = 0;
    char findWhat[16];
    // Reports carry the address of this very structure, so it must stay in place while a dialog is
    // open.
    FINDREPLACE request;
};

TEST_F(FindDialogTest, OpensCaptionedFindWithTheLastTextSelected) {
    HWND dialog = Open("root");
    ASSERT_NE(dialog, 0);
    EXPECT_EQ(TextOf(dialog), "Find");
    EXPECT_EQ(TextOf(GetDlgItem(dialog, FIND_WHAT)), "root");
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, FIND_WHAT));
    // The selection comes back as start in the low word and end in the high word: 0 to 4 is all of
    // "root".
    EXPECT_EQ(SendDlgItemMessage(dialog, FIND_WHAT, EM_GETSEL, 0, 0), MAKELONG(0, 4));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDOK)));
    EXPECT_EQ(TextOf(GetDlgItem(dialog, IDOK)), "&Find Next");
    // The hidden choices are not there at all.
    EXPECT_EQ(GetDlgItem(dialog, 1040), 0);
    EXPECT_EQ(GetDlgItem(dialog, 1041), 0);
    EXPECT_EQ(GetDlgItem(dialog, 1057), 0);
    DestroyWindow(dialog);
}

TEST_F(FindDialogTest, FindNextCopiesTheTextBoundedByTheBufferAndReportsIt) {
    HWND dialog = Open("");
    // These 24 characters do not fit the 16-byte buffer; the report must hold the first 15, "a
    // very long tex".
    SetField(dialog, "a very long text to find");
    SendMessage(dialog, WM_COMMAND, IDOK, 0);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports[0].flags & FR_FINDNEXT);
    EXPECT_FALSE(reports[0].flags & FR_DIALOGTERM);
    EXPECT_EQ(reports[0].record, reinterpret_cast<LPARAM>(&request));
    EXPECT_EQ(reports[0].text, "a very long tex");
    EXPECT_TRUE(IsWindow(dialog));
    DestroyWindow(dialog);
}

TEST_F(FindDialogTest, FindNextIsDisabledWhileTheFieldIsEmpty) {
    HWND dialog = Open("");
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDOK)));
    SetField(dialog, "x");
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDOK)));
    SetField(dialog, "");
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDOK)));
    // Sending the command directly goes round the disabled button, so the dialog itself has to
    // ignore it while the field is empty.
    SendMessage(dialog, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(reports.empty());
    DestroyWindow(dialog);
}

TEST_F(FindDialogTest, CancelAndCloseEndTheDialogAndSaySo) {
    for (UINT how : {WM_COMMAND, WM_CLOSE}) {
        // Both passes expect exactly one report, so the one from the first pass must go.
        reports.clear();
        HWND dialog = Open("text");
        if (how == WM_COMMAND)
            SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
        else
            SendMessage(dialog, WM_CLOSE, 0, 0);
        ASSERT_EQ(reports.size(), 1u) << how;
        EXPECT_TRUE(reports[0].flags & FR_DIALOGTERM);
        EXPECT_FALSE(reports[0].flags & FR_FINDNEXT);
        EXPECT_FALSE(IsWindow(dialog));
    }
}

TEST_F(FindDialogTest, RefusesARequestItCannotServe) {
    EXPECT_EQ(FindText(nullptr), 0);
    request.wFindWhatLen = 0;
    EXPECT_EQ(FindText(&request), 0);
    EXPECT_NE(CommDlgExtendedError(), 0u);
    // The length is made valid again so that the missing owner is the only reason left to refuse.
    request.wFindWhatLen = sizeof findWhat;
    request.hwndOwner = 0;
    EXPECT_EQ(FindText(&request), 0);
}

TEST_F(FindDialogTest, ShownChoicesFollowTheFlags) {
    request.Flags = FR_DOWN | FR_MATCHCASE;
    HWND dialog = Open("x");
    EXPECT_EQ(IsDlgButtonChecked(dialog, 1057), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 1041), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 1040), BST_UNCHECKED);
    // The request was opened with FR_MATCHCASE, so its absence from the report shows that the
    // flags are read back from the controls and not echoed.
    CheckDlgButton(dialog, 1041, BST_UNCHECKED);
    SendMessage(dialog, WM_COMMAND, IDOK, 0);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports[0].flags & FR_DOWN);
    EXPECT_FALSE(reports[0].flags & FR_MATCHCASE);
    DestroyWindow(dialog);
}

}  // namespace
