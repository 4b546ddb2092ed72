// GetSaveFileName driven as a user would: typing a name, Enter, answering the overwrite prompt.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/commdlg.h"
#include "platform/controls.h"
#include "platform/strings.h"
#include "platform/testing/driver.h"
#include "tests/support/temp_directory.h"

namespace {

// Pairs of label and pattern, each ended by a null; the literal's own terminator adds the extra
// null that closes the list. Filter indices count pairs from 1, so ASCII Files is 2.
constexpr char FILTER[] = "Text Files (*.TXT)\0*.txt\0ASCII Files (*.ASC)\0*.asc\0All Files (*.*)\0*.*\0";
constexpr int ID_FILES = 1120;

class SaveDialog : public ::testing::Test {
protected:
    // The request keeps pointers into the fixture's own buffers. file is both input and output: it
    // proposes kestrova.txt and receives the full path on OK.
    SaveDialog() {
        platform::CopyText(file, "kestrova.txt");
        request.lStructSize = sizeof request;
        request.lpstrFilter = FILTER;
        request.lpstrFile = file.data();
        request.nMaxFile = file.size();
        request.lpstrFileTitle = title.data();
        request.nMaxFileTitle = title.size();
        request.lpstrInitialDir = dir.path().c_str();
        request.lpstrDefExt = "txt";
        request.Flags = OFN_OVERWRITEPROMPT;
    }

    // The script is queued before the blocking call, and Busy afterwards reveals steps the dialog
    // never consumed.
    BOOL Run(std::string_view script) {
        platform::driver::Queue(script);
        BOOL result = GetSaveFileName(&request);
        EXPECT_FALSE(platform::driver::Busy()) << "the script did not run to its end";
        return result;
    }

    testsupport::TempDirectory dir;
    std::array<char, 80> file{};
    std::array<char, 85> title{};
    OPENFILENAME request;
};

TEST_F(SaveDialog, EnterInTheNameFieldSavesAndTheDefaultExtensionIsAdded) {
    // The proposed name is selected: typing replaces it.
    ASSERT_TRUE(Run("wait-window Save As\ntype reply\nkey Enter\n"));
    EXPECT_EQ(std::string(file.data()), dir.File("reply.txt"));
    EXPECT_STREQ(title.data(), "reply.txt");
    // The name starts after the directory and one slash. nFileExtension points just past the dot,
    // so the text from there is "txt" alone.
    EXPECT_EQ(request.nFileOffset, dir.path().size() + 1);
    EXPECT_EQ(std::string(file.data() + request.nFileExtension), "txt");
}

TEST_F(SaveDialog, ANameWithAnExtensionOrADirectoryIsTakenAsTyped) {
    std::filesystem::create_directory(dir.File("sub"));
    // The name is resolved against the initial directory, and the default txt is not appended
    // because .asc is already there.
    ASSERT_TRUE(Run("wait-window Save As\ntype sub/reply.asc\nkey Enter\n"));
    EXPECT_EQ(std::string(file.data()), dir.File("sub/reply.asc"));
}

TEST_F(SaveDialog, TypingADirectoryOpensItAndTheNextNameIsSavedThere) {
    std::filesystem::create_directory(dir.File("sub"));
    // "sub" names an existing directory, so Enter opens it instead of saving sub.txt. The dialog
    // stays open, and "inner" replaces the text in the name field.
    ASSERT_TRUE(Run("wait-window Save As\ntype sub\nkey Enter\ntype inner\nkey Enter\n"));
    EXPECT_EQ(std::string(file.data()), dir.File("sub/inner.txt"));
}

TEST_F(SaveDialog, EnterInTheDirectoryListOpensTheSelectedDirectory) {
    std::filesystem::create_directory(dir.File("sub"));
    // Without an initial directory, the dialog has to start in the one given by the path in the
    // file buffer, here sub.
    request.lpstrInitialDir = nullptr;
    platform::CopyText(file, dir.File("sub/kestrova.txt"));
    // Tab past the file list to the directory list, whose first entry is [..].
    ASSERT_TRUE(
        Run("wait-window Save As\nkey Tab\nkey Tab\nkey Down\nkey Enter\n"
            "click 1152\nkey Home\nkey Shift+End\ntype up\nkey Enter\n"));
    EXPECT_EQ(std::string(file.data()), dir.File("up.txt"));
}

TEST_F(SaveDialog, OverwritePromptAnsweredNoKeepsTheDialogOpenAndYesReplaces) {
    testsupport::WriteFileBytes(dir.File("kestrova.txt"), "old");
    // 7 is the No button of the prompt and 6 is Yes. After No, the Save As dialog must still be
    // open for Escape to close it. The cancelled run leaves the buffer alone, so the second one
    // proposes kestrova.txt again.
    EXPECT_FALSE(Run("wait-window Save As\nkey Enter\nclick 7\nwait-window Save As\nkey Escape\n"));
    EXPECT_TRUE(Run("wait-window Save As\nkey Enter\nclick 6\n"));
    EXPECT_EQ(std::string(file.data()), dir.File("kestrova.txt"));
}

TEST_F(SaveDialog, WithoutTheOverwriteFlagAnExistingFileIsTakenAtOnce) {
    testsupport::WriteFileBytes(dir.File("kestrova.txt"), "old");
    request.Flags = 0;
    // The script holds no answer to a prompt, so a prompt would leave the dialog without an end.
    EXPECT_TRUE(Run("wait-window Save As\nkey Enter\n"));
}

TEST_F(SaveDialog, CancelReturnsZeroAndLeavesTheBuffer) {
    EXPECT_FALSE(Run("wait-window Save As\ntype other\nclick 2\n"));
    EXPECT_STREQ(file.data(), "kestrova.txt");
}

TEST_F(SaveDialog, APathLongerThanTheBufferIsRefusedNotCut) {
    // With a 20-character directory the limit is 28: "/a.txt" needs 20 + 6 + 1 = 27 bytes with its
    // terminator, "/kestrova.txt" needs 34. The click on 1 dismisses the refusal, after which the
    // dialog is still open.
    request.nMaxFile = static_cast<DWORD>(dir.path().size() + 8);  // "/a.txt" fits, "/kestrova.txt" does not
    EXPECT_FALSE(Run("wait-window Save As\nkey Enter\nclick 1\nwait-window Save As\nkey Escape\n"));
    EXPECT_TRUE(Run("wait-window Save As\ntype a\nkey Enter\n"));
    EXPECT_EQ(std::string(file.data()), dir.File("a.txt"));
}

// What the hook saw: WM_INITDIALOG with the caller's record, and the file list when OK was pressed.
struct HookLog {
    int initDialogs = 0;
    LPARAM initParam = 0;
    // Entry 0 is the list as the dialog opened; each OK appends another.
    std::vector<std::vector<std::string>> listsAtOk;
};
HookLog hookLog;

// Copies all strings of a list box. LB_GETTEXT takes no buffer length, so each must fit in 256
// bytes with its terminator.
std::vector<std::string> ListEntries(HWND dialog, int id) {
    std::vector<std::string> entries;
    LRESULT count = SendDlgItemMessage(dialog, id, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        std::array<char, 256> text{};
        SendDlgItemMessage(dialog, id, LB_GETTEXT, static_cast<WPARAM>(i),
                           reinterpret_cast<LPARAM>(text.data()));
        entries.emplace_back(text.data());
    }
    return entries;
}

UINT RecordingHook(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        ++hookLog.initDialogs;
        hookLog.initParam = lParam;
        hookLog.listsAtOk.push_back(ListEntries(dialog, ID_FILES));
    }
    // The low word of wParam is the control id. The hook sees the command before the dialog acts
    // on it, and FALSE lets the dialog carry on, so the list is still the one the user saw.
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK)
        hookLog.listsAtOk.push_back(ListEntries(dialog, ID_FILES));
    return FALSE;
}

TEST_F(SaveDialog, TheHookGetsInitDialogAndTheFileListFollowsTheChosenFilter) {
    for (const char* name : {"b.txt", "a.TXT", "c.asc", "d.log"})
        testsupport::WriteFileBytes(dir.File(name), "x");
    // The log is global and must be reset before the run for the counts below to hold.
    hookLog = {};
    request.Flags |= OFN_ENABLEHOOK;
    request.lpfnHook = RecordingHook;
    ASSERT_TRUE(Run("wait-window Save As\nselect 1136 ASCII Files (*.ASC)\ntype new\nkey Enter\n"));
    EXPECT_EQ(hookLog.initDialogs, 1);
    EXPECT_EQ(hookLog.initParam, reinterpret_cast<LPARAM>(&request));
    ASSERT_EQ(hookLog.listsAtOk.size(), 2u);
    // Matching ignores case, so a.TXT passes *.txt, and the list is sorted although b.txt was
    // written first. d.log fits neither filter and appears in neither list.
    EXPECT_EQ(hookLog.listsAtOk[0], (std::vector<std::string>{"a.TXT", "b.txt"}));
    EXPECT_EQ(hookLog.listsAtOk[1], (std::vector<std::string>{"c.asc"}));
    EXPECT_EQ(request.nFilterIndex, 2u);
}

}  // namespace
