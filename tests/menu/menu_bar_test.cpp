// The menu bar's tracking loop, driven from the keyboard through the test driver.
#include <gtest/gtest.h>

#include "platform/menu.h"
#include "platform/testing/driver.h"
#include "tests/dialog/platform_test_main.h"
#include "tests/menu/menu_resources.h"

namespace {

class MenuBarTest : public testing::Test {
protected:
    void SetUp() override {
        platform::driver::Attach();
        hwnd = CreateMenuTestWindow();
        ASSERT_NE(hwnd, 0);
        PumpMessages();
        ReceivedCommands().clear();
        ReceivedMenuInits().clear();
    }
    void TearDown() override {
        DestroyWindow(hwnd);
        PumpMessages();
    }

    // Runs the commands through the program's loop, as a user at the keyboard.
    std::vector<WPARAM> Keys(const char* script) {
        platform::driver::Queue(script);
        MSG msg;
        while (platform::driver::Busy() && GetMessage(&msg, 0, 0, 0)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        PumpMessages();
        std::vector<WPARAM> ids;
        for (const auto& [id, lParam] : ReceivedCommands()) {
            EXPECT_EQ(lParam, 0);  // a menu command, not an accelerator
            ids.push_back(id);
        }
        return ids;
    }

    HWND hwnd = 0;
};

TEST_F(MenuBarTest, AltLetterOpensTheDropDownAndArrowsAndEnterChoose) {
    EXPECT_EQ(Keys("key Alt+E\nkey Down\nkey Down\nkey Enter\n"), std::vector<WPARAM>{204});
    EXPECT_EQ(ReceivedMenuInits(), (std::vector<UINT>{WM_INITMENU, WM_INITMENUPOPUP}));
}

TEST_F(MenuBarTest, ItemMnemonicChoosesAndSeparatorsAreSkipped) {
    EXPECT_EQ(Keys("key Alt+F\nkey X\n"), std::vector<WPARAM>{105});
    ReceivedCommands().clear();
    EXPECT_EQ(Keys("key Alt+F\nkey Up\nkey Up\nkey Enter\n"), std::vector<WPARAM>{100});  // Exit, then Open
}

TEST_F(MenuBarTest, F10SelectsTheBarAndRightMovesAlongIt) {
    EXPECT_EQ(Keys("key F10\nkey Right\nkey Right\nkey Down\nkey Enter\n"), std::vector<WPARAM>{906});
}

TEST_F(MenuBarTest, GreyItemsDoNothingAndEscapeCloses) {
    EnableMenuItem(GetMenu(hwnd), 201, MF_BYCOMMAND | MF_GRAYED);
    EXPECT_TRUE(Keys("key Alt+E\nkey Down\nkey Enter\nkey C\nkey Esc\nkey Esc\n").empty());
    // The menu has closed: the next Alt+letter opens it again.
    EXPECT_EQ(Keys("key Alt+E\nkey F\n"), std::vector<WPARAM>{204});
}

TEST_F(MenuBarTest, DriverMenuCommandChoosesEnabledItemsOnly) {
    EXPECT_EQ(platform::driver::Run("menu 204"), "");
    EnableMenuItem(GetMenu(hwnd), 105, MF_BYCOMMAND | MF_GRAYED);
    EXPECT_EQ(platform::driver::Run("menu 105"), "");
    EXPECT_NE(platform::driver::Run("menu 4242"), "");
    PumpMessages();
    ASSERT_EQ(ReceivedCommands().size(), 1u);
    EXPECT_EQ(ReceivedCommands()[0].first, 204u);
}

}  // namespace
