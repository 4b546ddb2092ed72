// The menu bar's tracking loop, driven from the keyboard through the test driver.
#include "platform/internal/menu_bar.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/internal/input.h"
#include "platform/menu.h"
#include "platform/menu/menu_layout.h"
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
        // Messages left over from creating the window are dispatched before the lists are cleared,
        // so that nothing they cause is counted as the test's own.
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
        PumpMessages();
        // This collects what has been received since the last clear, not just since this call. A
        // test that calls Keys twice must clear the list between the calls or expect the earlier
        // ids too.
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
    // The drop-down opens with no item chosen: the first Down goes to Copy (201), the second to
    // Find (204).
    EXPECT_EQ(Keys("key Alt+E\nkey Down\nkey Down\nkey Enter\n"), std::vector<WPARAM>{204});
    EXPECT_EQ(ReceivedMenuInits(), (std::vector<UINT>{WM_INITMENU, WM_INITMENUPOPUP}));
}

TEST_F(MenuBarTest, ItemMnemonicChoosesAndSeparatorsAreSkipped) {
    EXPECT_EQ(Keys("key Alt+F\nkey X\n"), std::vector<WPARAM>{105});
    ReceivedCommands().clear();
    // With nothing chosen yet, Up starts from the bottom; the second Up passes over the separator.
    EXPECT_EQ(Keys("key Alt+F\nkey Up\nkey Up\nkey Enter\n"), std::vector<WPARAM>{100});  // Exit, then Open
}

TEST_F(MenuBarTest, F10SelectsTheBarAndRightMovesAlongIt) {
    // F10 selects File, two Rights lead to Help, and Down opens it with About (906) already
    // chosen, so one Enter is enough.
    EXPECT_EQ(Keys("key F10\nkey Right\nkey Right\nkey Down\nkey Enter\n"), std::vector<WPARAM>{906});
}

TEST_F(MenuBarTest, GreyItemsDoNothingAndEscapeCloses) {
    EnableMenuItem(GetMenu(hwnd), 201, MF_BYCOMMAND | MF_GRAYED);
    // Neither Enter nor the mnemonic C chooses the grey Copy, and both leave the menu open. Two
    // Escs are needed: one for the drop-down, one for the bar.
    EXPECT_TRUE(Keys("key Alt+E\nkey Down\nkey Enter\nkey C\nkey Esc\nkey Esc\n").empty());
    // The menu has closed: the next Alt+letter opens it again.
    EXPECT_EQ(Keys("key Alt+E\nkey F\n"), std::vector<WPARAM>{204});
}

// The window manager opens it for Alt+Space (SC_KEYMENU with ' ').
TEST_F(MenuBarTest, SpaceOpensTheSystemMenuWhoseItemsAreSystemCommands) {
    auto systemMenu = [this](const char* script) {
        // The script is queued first because TrackKeyboard runs the menu's own loop before it
        // returns; keys queued after it would come too late.
        platform::driver::Queue(script);
        EXPECT_TRUE(platform::menubar::TrackKeyboard(hwnd, GetMenu(hwnd), ' '));
        PumpMessages();
    };
    systemMenu("key x\n");
    EXPECT_TRUE(IsZoomed(hwnd));
    // Maximize is grey now; Restore is not.
    systemMenu("key x\nkey Esc\n");
    // The grey item ignored x, so the script needed Esc to end the tracking.
    EXPECT_TRUE(IsZoomed(hwnd));
    systemMenu("key r\n");
    EXPECT_FALSE(IsZoomed(hwnd));
    // These choices are system commands, so no WM_COMMAND may reach the window.
    EXPECT_TRUE(ReceivedCommands().empty());
}

// Input as the backend gives it, in the top-level window's coordinates.
void Mouse(HWND top, platform::backend::InputEvent::Kind kind, POINT screen) {
    RECT frame;
    GetWindowRect(top, &frame);
    platform::backend::InputEvent e;
    e.kind = kind;
    // The event names the top-level window even when the point lies over a drop-down.
    e.window = top;
    e.button = 1;
    // With the frame at (100, 80), the screen point (130, 95) becomes (30, 15).
    e.x = screen.x - frame.left;
    e.y = screen.y - frame.top;
    platform::wm::QueueInput(e);
}

void Click(HWND top, POINT screen) {
    Mouse(top, platform::backend::InputEvent::Kind::MouseDown, screen);
    Mouse(top, platform::backend::InputEvent::Kind::MouseUp, screen);
}

POINT Centre(const RECT& r) {
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// A callback for EnumWindows. It returns TRUE to go on through all windows, and writes to the
// handle behind `found` only on a match, so the caller must set that handle to 0 first.
BOOL FindPopup(HWND hwnd, LPARAM found) {
    char name[32];
    GetClassName(hwnd, name, sizeof name);
    if (std::strcmp(name, "#MenuPopup") == 0 && IsWindowVisible(hwnd)) *reinterpret_cast<HWND*>(found) = hwnd;
    return TRUE;
}

TEST_F(MenuBarTest, MouseOpensADropDownAndChoosesAnItem) {
    // The bar lies right above the client area.
    RECT frame;
    GetWindowRect(hwnd, &frame);
    POINT client{0, 0};
    ClientToScreen(hwnd, &client);
    // The bar in window coordinates: its bottom is the top of the client area and it is SM_CYMENU
    // high. The right edge is filled in afterwards, wide enough for the three items.
    RECT bar{client.x - frame.left, client.y - frame.top - GetSystemMetrics(SM_CYMENU), 0,
             client.y - frame.top};
    bar.right = bar.left + 300;
    RECT edit = platform::menus::BarItemRects(*platform::menus::Get(GetMenu(hwnd)), bar)[1];
    // From window to screen coordinates, which Click expects.
    OffsetRect(&edit, frame.left, frame.top);

    // The timer procedure is a plain function pointer, so its lambda can capture nothing and reads
    // the window from a static.
    static HWND window;
    static RECT editOnScreen;
    window = hwnd;
    editOnScreen = edit;
    // Once the drop-down shows, click its second item ("&Find").
    SetTimer(hwnd, 1, 10, [](HWND, UINT, UINT, DWORD) {
        HWND popup = 0;
        EnumWindows(FindPopup, reinterpret_cast<LPARAM>(&popup));
        // No drop-down yet: the timer keeps running and the next tick looks again.
        if (!popup) return;
        // Stopped before the click, or a later tick could click a second time.
        KillTimer(window, 1);
        SIZE size;
        RECT item =
            platform::menus::PopupItemRects(*platform::menus::Get(GetSubMenu(GetMenu(window), 1)), &size)[1];
        POINT p = Centre(item);
        // The item's rectangle is relative to the popup, not to the test window.
        ClientToScreen(popup, &p);
        Mouse(window, platform::backend::InputEvent::Kind::MouseMove, p);
        Click(window, p);
    });
    // This only queues the click; the drop-down opens when Keys pumps messages, and the advances
    // let the timer fire meanwhile.
    Click(hwnd, Centre(edit));
    EXPECT_EQ(Keys("advance 0.05\nadvance 0.05\n"), std::vector<WPARAM>{204});
    HWND popup = 0;
    EnumWindows(FindPopup, reinterpret_cast<LPARAM>(&popup));
    EXPECT_EQ(popup, 0);
}

TEST_F(MenuBarTest, DriverMenuCommandChoosesEnabledItemsOnly) {
    EXPECT_EQ(platform::driver::Run("menu 204"), "");
    EnableMenuItem(GetMenu(hwnd), 105, MF_BYCOMMAND | MF_GRAYED);
    // The result is the same as for the enabled item, so only the command list below shows that
    // the grey one was not chosen.
    EXPECT_EQ(platform::driver::Run("menu 105"), "");
    EXPECT_NE(platform::driver::Run("menu 4242"), "");
    PumpMessages();
    ASSERT_EQ(ReceivedCommands().size(), 1u);
    EXPECT_EQ(ReceivedCommands()[0].first, 204u);
}

}  // namespace
