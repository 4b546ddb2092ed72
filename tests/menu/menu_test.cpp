// Menus loaded from resources and the item calls.
#include "platform/menu.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/menu/menu_resources.h"

namespace {

// `flags` decides how `item` is read: as a position from 0 or as a command id. The text is cut to
// what fits in 64 bytes with its terminator.
std::string ItemText(HMENU menu, UINT item, UINT flags) {
    char text[64];
    GetMenuString(menu, item, text, sizeof text, flags);
    return text;
}

TEST(MenuTest, LoadMenuBuildsTheTemplatesItems) {
    HMENU menu = LoadMenu(0, "testmenu");  // names match without regard to case
    ASSERT_NE(menu, 0);
    ASSERT_EQ(GetMenuItemCount(menu), 3);
    EXPECT_EQ(ItemText(menu, 0, MF_BYPOSITION), "&File");
    // A drop-down has no command id of its own, so the answer is -1.
    EXPECT_EQ(GetMenuItemID(menu, 0), static_cast<UINT>(-1));
    EXPECT_TRUE(GetMenuState(menu, 2, MF_BYPOSITION) & MF_HELP);

    HMENU file = GetSubMenu(menu, 0);
    // The separator counts as an item, which puts Exit at position 2.
    ASSERT_EQ(GetMenuItemCount(file), 3);
    EXPECT_EQ(GetMenuItemID(file, 2), 105u);
    EXPECT_TRUE(GetMenuState(file, 1, MF_BYPOSITION) & MF_SEPARATOR);
    EXPECT_EQ(ItemText(menu, 201, MF_BYCOMMAND), "&Copy\tCtrl+C");  // found in a drop-down
    EXPECT_EQ(LoadMenu(0, "NOSUCH"), 0);
    DestroyMenu(menu);
}

TEST(MenuTest, EnableMenuItemReturnsThePreviousState) {
    HMENU menu = LoadMenu(0, "TESTMENU");
    struct Step {
        UINT item;
        UINT flags;
        BOOL previous;
    };
    // The order of the steps matters, since each expects the state the one before it left. Step 2
    // greys an item that is grey already and gets MF_GRAYED back; step 3 enables it and gets
    // MF_GRAYED once more. An unknown id or position gives -1.
    const Step steps[] = {
        {204, MF_BYCOMMAND | MF_GRAYED, MF_ENABLED},
        {204, MF_BYCOMMAND | MF_GRAYED, MF_GRAYED},
        {204, MF_BYCOMMAND | MF_ENABLED, MF_GRAYED},
        {204, MF_BYCOMMAND | MF_DISABLED, MF_ENABLED},
        {204, MF_BYCOMMAND | MF_ENABLED, MF_DISABLED},
        {1, MF_BYPOSITION | MF_GRAYED, MF_ENABLED},  // the Edit drop-down itself
        {999, MF_BYCOMMAND | MF_GRAYED, -1},
        {7, MF_BYPOSITION | MF_GRAYED, -1},
    };
    for (const Step& s : steps) EXPECT_EQ(EnableMenuItem(menu, s.item, s.flags), s.previous) << s.item;
    EXPECT_TRUE(GetMenuState(menu, 1, MF_BYPOSITION) & MF_GRAYED);
    // Find was enabled last and stays so although its parent Edit is grey: each item keeps its own
    // state.
    EXPECT_FALSE(GetMenuState(menu, 204, MF_BYCOMMAND) & MF_GRAYED);

    EXPECT_EQ(CheckMenuItem(menu, 100, MF_BYCOMMAND | MF_CHECKED), MF_UNCHECKED);
    EXPECT_TRUE(GetMenuState(menu, 100, MF_BYCOMMAND) & MF_CHECKED);
    DestroyMenu(menu);
}

TEST(MenuTest, AWindowGetsItsClassMenu) {
    HWND hwnd = CreateMenuTestWindow();
    ASSERT_NE(hwnd, 0);
    // CreateMenuTestWindow passes no menu to CreateWindow, so this one comes from the class's
    // lpszMenuName.
    HMENU menu = GetMenu(hwnd);
    ASSERT_NE(menu, 0);
    EXPECT_EQ(GetMenuItemCount(menu), 3);
    EXPECT_EQ(AppendMenu(menu, MF_STRING, 777, "&Extra"), TRUE);
    EXPECT_EQ(GetMenuItemID(menu, 3), 777u);
    DestroyWindow(hwnd);
}

}  // namespace
