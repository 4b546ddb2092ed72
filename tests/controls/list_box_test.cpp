#include <gtest/gtest.h>

#include <cstdio>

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

// A 16-bit index names every entry up to 65,534; 0xFFFF is the "-1" form, so a list holds at
// most 65,535 entries, and one more is refused as out of space instead of landing where no
// index can reach it.
TEST(ListBoxTest, IndicesPast32767ReachEveryEntryAndTheListEndsAt65535) {
    constexpr int FULL = 65535;
    for (bool sorted : {false, true}) {
        ControlHost host;
        HWND list = host.Make("LISTBOX", "", WS_VSCROLL | (sorted ? LBS_SORT : 0), 41, 150, 60);
        char text[16];
        // Sorted, each entry belongs at the end: the slowest place to find.
        for (int i = 0; i < FULL; ++i) {
            std::snprintf(text, sizeof text, "item%05d", i);
            ASSERT_EQ(SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)), i) << sorted;
        }
        EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), FULL);
        EXPECT_EQ(SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("more")), LB_ERRSPACE)
            << sorted;
        EXPECT_EQ(SendMessage(list, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("more")), LB_ERRSPACE)
            << sorted;
        EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), FULL);
        for (int index : {32767, 32768, 40000, 65534}) {
            auto wParam = static_cast<WPARAM>(index);
            std::snprintf(text, sizeof text, "item%05d", index);
            char got[16] = {};
            EXPECT_EQ(SendMessage(list, LB_GETTEXT, wParam, reinterpret_cast<LPARAM>(got)), 9) << index;
            EXPECT_STREQ(got, text) << index;
            EXPECT_EQ(SendMessage(list, LB_GETTEXTLEN, wParam, 0), 9) << index;
            EXPECT_EQ(SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                  reinterpret_cast<LPARAM>(text)),
                      index);
            EXPECT_EQ(SendMessage(list, LB_SETITEMDATA, wParam, index * 3), 0) << index;
            EXPECT_EQ(SendMessage(list, LB_GETITEMDATA, wParam, 0), index * 3) << index;
            EXPECT_EQ(SendMessage(list, LB_SETCURSEL, wParam, 0), index);
            EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), index);
            EXPECT_EQ(SendMessage(list, LB_SETTOPINDEX, wParam, 0), 0) << index;
            EXPECT_LE(SendMessage(list, LB_GETTOPINDEX, 0, 0), index);
            EXPECT_GT(SendMessage(list, LB_GETTOPINDEX, 0, 0), index - 5);
        }
        // A search that starts at the last entry goes on from the top.
        EXPECT_EQ(SendMessage(list, LB_FINDSTRING, 65534, reinterpret_cast<LPARAM>("item0")), 0);
        EXPECT_EQ(SendMessage(list, LB_SETCURSEL, 0xFFFF, 0), LB_ERR);
        EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), LB_ERR);
        EXPECT_EQ(SendMessage(list, LB_GETTEXTLEN, 0xFFFF, 0), LB_ERR);
        // The scroll bar's positions are words: the thumb reaches past 32,767 and the bottom.
        SendMessage(list, WM_VSCROLL, SB_THUMBPOSITION, MAKELPARAM(40000, 0));
        EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 40000);
        SendMessage(list, WM_VSCROLL, SB_BOTTOM, 0);
        LRESULT bottom = SendMessage(list, LB_GETTOPINDEX, 0, 0);
        EXPECT_GT(bottom, 65530);
        SendMessage(list, WM_KEYDOWN, VK_END, 0);
        EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 65534);
        EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), bottom);
        // Once an entry goes, there is room for one again.
        EXPECT_EQ(SendMessage(list, LB_DELETESTRING, 65534, 0), 65534);
        EXPECT_EQ(SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("zzz")), 65534) << sorted;
    }
}

}  // namespace
