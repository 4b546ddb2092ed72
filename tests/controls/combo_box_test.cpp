/*
 * Covers the COMBOBOX control through its messages, the keyboard and the mouse. The first tests
 * treat the box as a list: order, insertion, searching, selection and the upper limit of entries.
 * The later ones look at how its parts work together: the edit field that supplies the box's text,
 * the dropped list that is a popup of its own, and the notifications sent to the host. Tests that
 * type set the focus to the box before sending keys.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/internal/input.h"
#include "tests/controls/control_host.h"

using namespace controltest;

namespace {

constexpr int ID = 2002;

class ComboBoxTest : public testing::Test {
protected:
    // The 90 is the height with the list dropped; the closed box is as high as its field, as the
    // last test checks.
    HWND Make(DWORD style) { return host.Make("COMBOBOX", "", style | WS_VSCROLL | WS_TABSTOP, ID, 180, 90); }

    static LRESULT Send(HWND hwnd, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) {
        return SendMessage(hwnd, msg, wParam, lParam);
    }
    static LRESULT Text(HWND combo, UINT msg, WPARAM wParam, const char* text) {
        return Send(combo, msg, wParam, reinterpret_cast<LPARAM>(text));
    }
    static std::vector<std::string> Entries(HWND combo) {
        std::vector<std::string> entries;
        for (LRESULT i = 0; i < Send(combo, CB_GETCOUNT); ++i) {
            // CB_GETLBTEXTLEN does not count the terminator. The null that CB_GETLBTEXT writes
            // lands in the place std::string keeps for its own.
            std::string text(static_cast<std::size_t>(Send(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(i))),
                             '\0');
            Send(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
            entries.push_back(text);
        }
        return entries;
    }

    ControlHost host;
};

TEST_F(ComboBoxTest, SortedInsertionIgnoresCase) {
    HWND combo = Make(CBS_DROPDOWN | CBS_SORT);
    for (const char* server : {"whois.ripe.net", "Whois.Arin.net", "WHOIS.apnic.net", "rs.internic.net"})
        Text(combo, CB_ADDSTRING, 0, server);
    EXPECT_EQ(Entries(combo), (std::vector<std::string>{"rs.internic.net", "WHOIS.apnic.net",
                                                        "Whois.Arin.net", "whois.ripe.net"}));
    // Equal but for case to entry 0, so it goes in behind it, at index 1.
    EXPECT_EQ(Text(combo, CB_ADDSTRING, 0, "RS.INTERNIC.NET"), 1);  // after the entry that equals it
}

TEST_F(ComboBoxTest, UnsortedBoxAddsAtTheEndAndInsertsWhereTold) {
    HWND combo = Make(CBS_DROPDOWN);
    Text(combo, CB_ADDSTRING, 0, "b");
    Text(combo, CB_ADDSTRING, 0, "a");
    Text(combo, CB_INSERTSTRING, 0, "top");
    // Index -1 appends. It does so even in a sorted box, but here it tells the end apart from
    // index 0 above.
    Text(combo, CB_INSERTSTRING, static_cast<WPARAM>(-1), "end");
    EXPECT_EQ(Entries(combo), (std::vector<std::string>{"top", "b", "a", "end"}));
    // 9 lies past the end of four entries and is refused. CB_DELETESTRING returns the number of
    // entries left, so removing one of four gives 3.
    EXPECT_EQ(Text(combo, CB_INSERTSTRING, 9, "past"), CB_ERR);
    EXPECT_EQ(Send(combo, CB_DELETESTRING, 1), 3);
    EXPECT_EQ(Send(combo, CB_DELETESTRING, 7), CB_ERR);
}

TEST_F(ComboBoxTest, FindStringExactIgnoresCaseStartsAfterTheIndexAndWraps) {
    HWND combo = Make(CBS_DROPDOWN);
    for (const char* entry : {"alpha", "Beta", "gamma", "BETA", "betamax"})
        Text(combo, CB_ADDSTRING, 0, entry);
    struct Case {
        WPARAM after;
        const char* text;
        LRESULT found;
    };
    // The search begins one after the given index, and -1 starts it at the top. After 1, entries 2
    // and 3 are tried and "BETA" is found at 3. After 3, "betamax" is no exact match, so the
    // search wraps to 1. A prefix such as "bet" or an empty text finds nothing.
    const Case cases[] = {
        {static_cast<WPARAM>(-1), "beta", 1},
        {0, "beta", 1},
        {1, "beta", 3},
        {3, "beta", 1},  // past the end, on from the top
        {4, "ALPHA", 0},
        {0, "alpha", 0},  // only the entry itself is left after going round
        {static_cast<WPARAM>(-1), "bet", CB_ERR},
        {static_cast<WPARAM>(-1), "", CB_ERR},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Text(combo, CB_FINDSTRINGEXACT, c.after, c.text), c.found)
            << "after " << static_cast<int>(c.after) << " \"" << c.text << "\"";
}

TEST_F(ComboBoxTest, SelectStringMatchesAPrefixAndShowsTheEntry) {
    HWND combo = Make(CBS_DROPDOWNLIST);
    for (const char* minutes : {"3", "5", "10", "15", "20", "30", "45", "60"})
        Text(combo, CB_ADDSTRING, 0, minutes);
    EXPECT_EQ(Text(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), "3"), 0);
    EXPECT_EQ(TextOf(combo), "3");
    EXPECT_EQ(Text(combo, CB_SELECTSTRING, 0, "3"), 5);  // after entry 0: "30"
    EXPECT_EQ(TextOf(combo), "30");
    EXPECT_EQ(Text(combo, CB_FINDSTRING, static_cast<WPARAM>(-1), "4"), 6);
    // A failed search leaves the selection where it was, on "30" at index 5.
    EXPECT_EQ(Text(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), "9"), CB_ERR);
    EXPECT_EQ(Send(combo, CB_GETCURSEL), 5);
}

TEST_F(ComboBoxTest, SetCurSelFillsTheFieldAndMinusOneClearsIt) {
    HWND combo = Make(CBS_DROPDOWN);
    Text(combo, CB_ADDSTRING, 0, "root@localhost");
    Text(combo, CB_ADDSTRING, 0, "@example.org");
    EXPECT_EQ(Send(combo, CB_SETCURSEL, 1), 1);
    EXPECT_EQ(TextOf(combo), "@example.org");
    // Two entries have indices 0 and 1, so 2 is out of range: it reports an error and changes
    // neither selection nor field. -1 also returns CB_ERR in real use, but clears both, which is
    // why its result is not checked.
    EXPECT_EQ(Send(combo, CB_SETCURSEL, 2), CB_ERR);
    EXPECT_EQ(Send(combo, CB_GETCURSEL), 1);
    EXPECT_EQ(TextOf(combo), "@example.org");
    Send(combo, CB_SETCURSEL, static_cast<WPARAM>(-1));
    EXPECT_EQ(Send(combo, CB_GETCURSEL), CB_ERR);
    EXPECT_EQ(TextOf(combo), "");
}

// The box's messages reach entries past 32,767 as its list's do, and its list ends at 65,535.
TEST_F(ComboBoxTest, IndicesPast32767ReachEveryEntryAndTheListEndsAt65535) {
    HWND combo = Make(CBS_DROPDOWNLIST | CBS_SORT);
    char text[16];
    // Five digits with leading zeros make the text order equal the numeric order, so each sorted
    // insertion lands at the end and returns i. "host" and the digits make 9 characters, which fit
    // in the 16-byte buffer.
    for (int i = 0; i < 65535; ++i) {
        std::snprintf(text, sizeof text, "host%05d", i);
        ASSERT_EQ(Text(combo, CB_ADDSTRING, 0, text), i);
    }
    EXPECT_EQ(Text(combo, CB_ADDSTRING, 0, "more"), CB_ERRSPACE);
    EXPECT_EQ(Text(combo, CB_INSERTSTRING, 0, "more"), CB_ERRSPACE);
    EXPECT_EQ(Send(combo, CB_GETCOUNT), 65535);
    // 32768 is the first index that no longer fits a signed 16-bit value, and 65534 is the last
    // entry of a full list.
    for (int index : {32768, 65534}) {
        std::snprintf(text, sizeof text, "host%05d", index);
        EXPECT_EQ(Send(combo, CB_SETCURSEL, static_cast<WPARAM>(index)), index);
        EXPECT_EQ(Send(combo, CB_GETCURSEL), index);
        EXPECT_EQ(TextOf(combo), text);
        EXPECT_EQ(Text(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), text), index);
        EXPECT_EQ(Send(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index)), 9);
    }
    // 0xFFFF is one past the last entry. Unlike the out-of-range index in the test before, it
    // clears the field, as -1 does.
    EXPECT_EQ(Send(combo, CB_SETCURSEL, 0xFFFF), CB_ERR);
    EXPECT_EQ(TextOf(combo), "");
    SetFocus(combo);
    Drive("key End");
    EXPECT_EQ(Send(combo, CB_GETCURSEL), 65534);
    Drive("key F4");
    EXPECT_TRUE(Send(combo, CB_GETDROPPEDSTATE));
    Drive("key Esc");
}

TEST_F(ComboBoxTest, EditFieldTextIsTheBoxText) {
    HWND combo = Make(CBS_DROPDOWN | CBS_AUTOHSCROLL);
    SetWindowText(combo, "user@host");
    EXPECT_EQ(TextOf(combo), "user@host");
    EXPECT_EQ(GetWindowTextLength(combo), 9);
    // The limit applies to what is typed later: the nine characters already there stay, as the
    // selection of 0 to 9 shows.
    Send(combo, CB_LIMITTEXT, 4);
    Send(combo, CB_SETEDITSEL, 0, MAKELPARAM(0, 0xFFFF));
    EXPECT_EQ(Send(combo, CB_GETEDITSEL), MAKELONG(0, 9));
    // Resetting the content empties the edit field as well as the list.
    Send(combo, CB_RESETCONTENT);
    EXPECT_EQ(TextOf(combo), "");
    EXPECT_EQ(Send(combo, CB_GETCOUNT), 0);
}

TEST_F(ComboBoxTest, FocusSelectsTheWholeField) {
    HWND combo = Make(CBS_DROPDOWN | CBS_AUTOHSCROLL);
    SetWindowText(combo, "finger.example");
    // Puts a bare caret at 3 first, so the full selection of 14 characters can come from nothing
    // but the focus change. The focus itself ends up in a child of the box, its edit field.
    Send(combo, CB_SETEDITSEL, 0, MAKELPARAM(3, 3));
    SetFocus(combo);
    EXPECT_EQ(Send(combo, CB_GETEDITSEL), MAKELONG(0, 14));
    EXPECT_TRUE(host.Heard(ID, CBN_SETFOCUS));
    EXPECT_TRUE(IsChild(combo, GetFocus()));
}

TEST_F(ComboBoxTest, TypingInTheFieldIsReportedAsEditChangeAndChoosingAnEntryIsNot) {
    HWND combo = Make(CBS_DROPDOWN | CBS_AUTOHSCROLL);
    Text(combo, CB_ADDSTRING, 0, "entry");
    Send(combo, CB_SETCURSEL, 0);
    // Filling the field from the list must stay silent, or a program could not tell a choice from
    // typing.
    EXPECT_FALSE(host.Heard(ID, CBN_EDITCHANGE));
    Send(combo, CB_SETEDITSEL, 0, MAKELPARAM(0, 0xFFFF));
    SetFocus(combo);
    // The field is fully selected, so "ab" replaces "entry" instead of being added to it.
    Drive("type ab");
    EXPECT_EQ(TextOf(combo), "ab");
    EXPECT_TRUE(host.Heard(ID, CBN_EDITCHANGE));
}

TEST_F(ComboBoxTest, KeyboardOpensMovesAndClosesTheList) {
    HWND combo = Make(CBS_DROPDOWN | CBS_AUTOHSCROLL);
    for (const char* entry : {"one", "two", "three"}) Text(combo, CB_ADDSTRING, 0, entry);
    Send(combo, CB_SETCURSEL, 0);
    SetFocus(combo);
    Drive("key F4");
    EXPECT_TRUE(Send(combo, CB_GETDROPPEDSTATE));
    EXPECT_TRUE(host.Heard(ID, CBN_DROPDOWN));
    // Moving in the open list changes the selection and the field at once, without waiting for
    // Enter. Enter then closes the list.
    Drive("key Down");
    EXPECT_EQ(Send(combo, CB_GETCURSEL), 1);
    EXPECT_EQ(TextOf(combo), "two");
    EXPECT_TRUE(host.Heard(ID, CBN_SELCHANGE));
    Drive("key Enter");
    EXPECT_FALSE(Send(combo, CB_GETDROPPEDSTATE));
    EXPECT_TRUE(host.Heard(ID, CBN_CLOSEUP));
    Drive("key Alt+Down");
    EXPECT_TRUE(Send(combo, CB_GETDROPPEDSTATE));
    Drive("key Esc");
    EXPECT_FALSE(Send(combo, CB_GETDROPPEDSTATE));
    // The open list may hold the mouse capture; closing it must release it.
    EXPECT_EQ(GetCapture(), 0);
}

TEST_F(ComboBoxTest, DropDownListShowsBelowTheBoxAndAClickChoosesAnEntry) {
    HWND combo = Make(CBS_DROPDOWNLIST | CBS_SORT);
    // Added first, but sorted behind "rs.internic.net", so whois.ripe.net is entry 1, the one
    // clicked below.
    for (const char* entry : {"whois.ripe.net", "rs.internic.net"}) Text(combo, CB_ADDSTRING, 0, entry);
    RECT box;
    GetWindowRect(combo, &box);
    Send(combo, CB_SHOWDROPDOWN, TRUE);
    ASSERT_TRUE(Send(combo, CB_GETDROPPEDSTATE));
    // The list is the one visible popup of the host.
    HWND list = 0;
    // The list is not a child of the box but a top-level window owned by the host, so it is looked
    // for among those.
    for (HWND w = GetTopWindow(0); w; w = GetWindow(w, GW_HWNDNEXT))
        if (GetWindow(w, GW_OWNER) == host.Window() && IsWindowVisible(w)) list = w;
    ASSERT_NE(list, 0);
    RECT dropped;
    GetWindowRect(list, &dropped);
    EXPECT_EQ(dropped.top, box.bottom);
    EXPECT_EQ(dropped.left, box.left);
    LRESULT itemHeight = SendMessage(list, LB_GETITEMHEIGHT, 0, 0);
    // A press and a release on the second entry, as the backend delivers them to the list's window.
    platform::backend::InputEvent press;
    press.kind = platform::backend::InputEvent::Kind::MouseDown;
    press.window = list;
    press.button = 1;
    press.x = 6;
    // One pixel for the list's edge, one whole row, and 2 more to land inside the second. With
    // rows of 16 the point is y = 19, where the second row covers 17 to 32.
    press.y = 1 + static_cast<int>(itemHeight) + 2;
    platform::backend::InputEvent release = press;
    release.kind = platform::backend::InputEvent::Kind::MouseUp;
    HWND active = GetActiveWindow();
    platform::wm::QueueInput(press);
    platform::wm::QueueInput(release);
    Pump();
    // The list declines the activation: the window that opened it stays active.
    EXPECT_EQ(GetActiveWindow(), active);
    EXPECT_FALSE(Send(combo, CB_GETDROPPEDSTATE));
    EXPECT_FALSE(IsWindowVisible(list));
    EXPECT_EQ(Send(combo, CB_GETCURSEL), 1);
    EXPECT_EQ(TextOf(combo), "whois.ripe.net");
    // A choice by mouse must be reported to the host in the same way as one by keyboard.
    EXPECT_TRUE(host.Heard(ID, CBN_SELCHANGE));
}

TEST_F(ComboBoxTest, ItemDataFollowsItsEntry) {
    HWND combo = Make(CBS_DROPDOWNLIST);
    Text(combo, CB_ADDSTRING, 0, "a");
    Send(combo, CB_SETITEMDATA, 0, 77);
    // Inserting at 0 moves "a" to index 1, and its data has to move along.
    Text(combo, CB_INSERTSTRING, 0, "b");
    EXPECT_EQ(Send(combo, CB_GETITEMDATA, 1), 77);
    EXPECT_EQ(Send(combo, CB_GETITEMDATA, 5), CB_ERR);
}

TEST_F(ComboBoxTest, BoxKeepsTheHeightOfItsFieldAndDestroysItsList) {
    HWND combo = Make(CBS_DROPDOWN);
    RECT r;
    GetWindowRect(combo, &r);
    EXPECT_LT(r.bottom - r.top, 40);
    // Without this flag a dialog does not send EM_SETSEL to the box itself, which is not an edit
    // control.
    EXPECT_EQ(Send(combo, WM_GETDLGCODE) & DLGC_HASSETSEL, 0);
    int before = 0;
    // Counts top-level windows. The box is a child of the host and not among them, so the
    // difference of one is its popup list.
    for (HWND w = GetTopWindow(0); w; w = GetWindow(w, GW_HWNDNEXT)) ++before;
    DestroyWindow(combo);
    int after = 0;
    for (HWND w = GetTopWindow(0); w; w = GetWindow(w, GW_HWNDNEXT)) ++after;
    EXPECT_EQ(after, before - 1);
}

}  // namespace
