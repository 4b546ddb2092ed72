#include <gtest/gtest.h>

#include "tests/controls/control_host.h"

using namespace controltest;

namespace {

TEST(ListBoxTest, KeysMoveTheSelectionAndNotifyWithLbsNotify) {
    ControlHost host;
    HWND list = host.Make("LISTBOX", "", LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER, 40, 150, 60);
    for (const char* name : {"delta", "Alpha", "charlie", "bravo"})
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    char first[16] = {};
    SendMessage(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(first));
    EXPECT_STREQ(first, "Alpha");
    SendMessage(list, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 0);
    SendMessage(list, WM_KEYDOWN, VK_END, 0);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 3);
    EXPECT_TRUE(host.Heard(40, LBN_SELCHANGE));
    SendMessage(list, WM_CHAR, 'c', 0);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 2);
    // With more entries than rows, the selection is scrolled into view.
    EXPECT_GT(SendMessage(list, LB_GETTOPINDEX, 0, 0), 0);
    EXPECT_EQ(SendMessage(list, LB_SETCURSEL, 9, 0), LB_ERR);
    EXPECT_EQ(SendMessage(list, LB_DELETESTRING, 2, 0), 3);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), LB_ERR);
}

}  // namespace
