// TranslateAccelerator: key and character entries, modifiers, and grey items swallowing their key.
#include <gtest/gtest.h>

#include "platform/menu.h"
#include "tests/menu/menu_resources.h"

namespace {

// Each test gets its own window and the TESTKEYS table. The command list is one static shared by
// the whole program, so SetUp empties it before a test counts anything.
class AcceleratorTest : public testing::Test {
protected:
    void SetUp() override {
        ReceivedCommands().clear();
        hwnd = CreateMenuTestWindow();
        ASSERT_NE(hwnd, 0);
        accelerators = LoadAccelerators(0, "TESTKEYS");
        ASSERT_NE(accelerators, 0);
    }
    void TearDown() override { DestroyWindow(hwnd); }

    // The default lParam of 1 means one key press with bit 29 clear, that is, Alt is not down.
    int Translate(UINT message, WPARAM key, LPARAM lParam = 1) {
        MSG msg;
        msg.hwnd = hwnd;
        msg.message = message;
        msg.wParam = key;
        msg.lParam = lParam;
        return TranslateAccelerator(hwnd, accelerators, &msg);
    }

    HWND hwnd = 0;
    HACCEL accelerators = 0;
};

TEST_F(AcceleratorTest, MatchingEntriesSendTheirCommandMarkedAsFromAnAccelerator) {
    struct Case {
        UINT message;
        WPARAM key;
        int translated;
        WPARAM command;  // 0: none sent
    };
    const Case cases[] = {
        {WM_KEYDOWN, VK_F3, 1, 204},  {WM_SYSCHAR, 'n', 1, 101},  // Alt+"n"
        {WM_CHAR, 'n', 0, 0},                                     // "n" without Alt
        {WM_SYSCHAR, 'N', 0, 0},                                  // Alt+Shift+N is another character
        {WM_CHAR, 3, 1, 201},                                     // Ctrl+C
        {WM_KEYDOWN, 'C', 0, 0},    // the key of Ctrl+C is not a virtual-key entry
        {WM_KEYDOWN, VK_F5, 0, 0},  // Shift is not down
        {WM_KEYUP, VK_F3, 0, 0},      {WM_KEYDOWN, VK_F4, 0, 0},
        {WM_SYSKEYDOWN, VK_F3, 0, 0},  // Alt+F3: the entry is F3 alone
    };
    for (const Case& c : cases) {
        // The list is emptied for each row, so a command from an earlier row cannot pass for this
        // one's.
        ReceivedCommands().clear();
        LPARAM lParam = c.message == WM_SYSKEYDOWN ? (1 | (1 << 29)) : 1;  // bit 29: Alt is down
        EXPECT_EQ(Translate(c.message, c.key, lParam), c.translated) << c.message << " " << c.key;
        if (c.command) {
            // ASSERT leaves the test at once, which keeps the next lines from reading element 0 of
            // an empty list.
            ASSERT_EQ(ReceivedCommands().size(), 1u);
            EXPECT_EQ(ReceivedCommands()[0].first, c.command);
            // The high word 1 marks the command as coming from an accelerator; a choice from the
            // menu sends lParam 0.
            EXPECT_EQ(ReceivedCommands()[0].second, MAKELPARAM(0, 1));
        } else {
            EXPECT_TRUE(ReceivedCommands().empty());
        }
    }
}

TEST_F(AcceleratorTest, F10IsASystemKeyWithoutAlt) {
    // lParam is 1 here, so bit 29 is clear and the entry without FALT matches. The F3 row above
    // uses the same message with bit 29 set and must not match.
    EXPECT_EQ(Translate(WM_SYSKEYDOWN, VK_F10), 1);
    ASSERT_EQ(ReceivedCommands().size(), 1u);
    EXPECT_EQ(ReceivedCommands()[0].first, 310u);
}

TEST_F(AcceleratorTest, GreyMenuItemSwallowsTheKeyWithoutACommand) {
    EnableMenuItem(GetMenu(hwnd), 204, MF_BYCOMMAND | MF_GRAYED);
    EnableMenuItem(GetMenu(hwnd), 201, MF_BYCOMMAND | MF_DISABLED);
    // The result is 1 although nothing is sent, so a message loop takes the key as used up and
    // does not pass it on.
    EXPECT_EQ(Translate(WM_KEYDOWN, VK_F3), 1);
    EXPECT_EQ(Translate(WM_CHAR, 3), 1);
    EXPECT_TRUE(ReceivedCommands().empty());
    // A command with no menu item at all still goes through.
    EXPECT_EQ(Translate(WM_SYSCHAR, 'n'), 1);
    // The one command is 101, which is in TESTKEYS but in no item of TESTMENU.
    EXPECT_EQ(ReceivedCommands().size(), 1u);
}

TEST_F(AcceleratorTest, KeysOfChildrenCountAndThoseOfOtherWindowsDoNot) {
    HWND child = CreateWindow("MENUTEST", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, hwnd, 5, 0, nullptr);
    HWND other = CreateWindow("MENUTEST", "Other", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, 0, 0, 0, nullptr);
    // Both messages carry the same key. Only the window differs: the child lies under hwnd, while
    // the other is a top-level window of its own.
    for (HWND target : {child, other}) {
        MSG msg;
        msg.hwnd = target;
        msg.message = WM_KEYDOWN;
        msg.wParam = VK_F3;
        EXPECT_EQ(TranslateAccelerator(hwnd, accelerators, &msg), target == child ? 1 : 0);
    }
    ASSERT_EQ(ReceivedCommands().size(), 1u);
    DestroyWindow(other);
}

TEST_F(AcceleratorTest, UnknownTableTranslatesNothing) {
    EXPECT_EQ(LoadAccelerators(0, "NOSUCH"), 0);
    MSG msg;
    msg.hwnd = hwnd;
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_F3;
    // F3 would match in TESTKEYS, so the 0 comes from the null table and not from the key.
    EXPECT_EQ(TranslateAccelerator(hwnd, 0, &msg), 0);
}

}  // namespace
