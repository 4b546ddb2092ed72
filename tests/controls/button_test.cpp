/*
 * Exercises the BUTTON control in its push, check, radio and group box forms. Each test creates
 * buttons in a host window, drives them by messages, and checks both the button's state and the
 * notifications the host received. The group box test goes further and queues raw mouse input, so
 * that finding the control under the pointer is covered too. Taking notifications or colour
 * requests from the host also empties its record, which separates one step of a test from the
 * next.
 */
#include <gtest/gtest.h>

#include "platform/dialog.h"
#include "platform/internal/input.h"
#include "tests/controls/control_host.h"

using namespace controltest;

namespace {

class ButtonTest : public testing::Test {
protected:
    ControlHost host;
};

TEST_F(ButtonTest, ClickTogglesOnlyAutomaticCheckBoxesAndAlwaysNotifies) {
    struct Case {
        DWORD style;
        UINT checkAfterClick;
    };
    const Case cases[] = {
        {BS_CHECKBOX, BST_UNCHECKED},  // the program checks it
        {BS_AUTOCHECKBOX, BST_CHECKED},
        {BS_PUSHBUTTON, BST_UNCHECKED},
    };
    for (const Case& c : cases) {
        HWND button = host.Make("BUTTON", "Long Output", c.style, 2013);
        SendMessage(button, BM_CLICK, 0, 0);
        // The style is printed on failure because all cases share this line. Notification is
        // expected in each case, also where the check mark does not change.
        EXPECT_EQ(SendMessage(button, BM_GETCHECK, 0, 0), static_cast<LRESULT>(c.checkAfterClick)) << c.style;
        EXPECT_TRUE(host.Heard(2013, BN_CLICKED)) << c.style;
        DestroyWindow(button);
    }
}

TEST_F(ButtonTest, SpaceClicksAndADisabledButtonIgnoresBmClick) {
    HWND button = host.Make("BUTTON", "&Find Next", BS_DEFPUSHBUTTON | WS_TABSTOP, IDOK);
    SendMessage(button, WM_KEYDOWN, VK_SPACE, 0);
    // Pressing Space just pushes the button in; the click comes with the release.
    EXPECT_TRUE(SendMessage(button, BM_GETSTATE, 0, 0) & BST_PUSHED);
    SendMessage(button, WM_KEYUP, VK_SPACE, 0);
    EXPECT_TRUE(host.Heard(IDOK, BN_CLICKED));
    // Drops the click heard above, so the empty check below concerns the disabled button alone.
    host.TakeNotifications();
    EnableWindow(button, FALSE);
    SendMessage(button, BM_CLICK, 0, 0);
    EXPECT_TRUE(host.TakeNotifications().empty());
}

TEST_F(ButtonTest, MouseReleasedOutsideDoesNotClick) {
    HWND button = host.Make("BUTTON", "Cancel", BS_PUSHBUTTON, IDCANCEL, 80, 24);
    SendMessage(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    // The button is 80 wide, so x = 200 lies outside it. The move comes before the release as it
    // would from a real mouse.
    SendMessage(button, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(200, 5));
    SendMessage(button, WM_LBUTTONUP, 0, MAKELPARAM(200, 5));
    EXPECT_FALSE(host.Heard(IDCANCEL, BN_CLICKED));
    SendMessage(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    // A release at another point still clicks as long as it is inside. Afterwards the mouse
    // capture taken for the press must be given back, or other windows would get no mouse input.
    SendMessage(button, WM_LBUTTONUP, 0, MAKELPARAM(6, 6));
    EXPECT_TRUE(host.Heard(IDCANCEL, BN_CLICKED));
    EXPECT_EQ(GetCapture(), 0);
}

TEST_F(ButtonTest, SetStyleSwitchesTheDefaultPushButtonCode) {
    HWND button = host.Make("BUTTON", "OK", BS_PUSHBUTTON, IDOK);
    // A dialog uses these codes to find and move its default button, so they must follow
    // BM_SETSTYLE and not the style at creation. Check boxes report no default state, and a group
    // box answers like static text.
    EXPECT_EQ(SendMessage(button, WM_GETDLGCODE, 0, 0),
              static_cast<LRESULT>(DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON));
    SendMessage(button, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    EXPECT_EQ(SendMessage(button, WM_GETDLGCODE, 0, 0),
              static_cast<LRESULT>(DLGC_BUTTON | DLGC_DEFPUSHBUTTON));
    HWND box = host.Make("BUTTON", "Maintain Query History", BS_AUTOCHECKBOX, 2012);
    EXPECT_EQ(SendMessage(box, WM_GETDLGCODE, 0, 0), static_cast<LRESULT>(DLGC_BUTTON));
    HWND group = host.Make("BUTTON", "Servers", BS_GROUPBOX, 3);
    EXPECT_EQ(SendMessage(group, WM_GETDLGCODE, 0, 0), static_cast<LRESULT>(DLGC_STATIC));
}

TEST_F(ButtonTest, AutoRadioButtonUnchecksTheOthersOfItsGroup) {
    // WS_GROUP starts the group, and the second button, without it, belongs to the same one.
    // Checking the second must therefore clear the first.
    HWND first = host.Make("BUTTON", "One", BS_AUTORADIOBUTTON | WS_GROUP, 11);
    HWND second = host.Make("BUTTON", "Two", BS_AUTORADIOBUTTON, 12);
    SendMessage(first, BM_CLICK, 0, 0);
    SendMessage(second, BM_CLICK, 0, 0);
    EXPECT_EQ(SendMessage(first, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_UNCHECKED));
    EXPECT_EQ(SendMessage(second, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_CHECKED));
}

TEST_F(ButtonTest, EveryKindAsksItsParentForColoursWhenPainting) {
    for (DWORD style : {BS_PUSHBUTTON, BS_CHECKBOX, BS_GROUPBOX}) {
        HWND button = host.Make("BUTTON", "&Label", style, 5);
        // Discards requests made during creation. UpdateWindow paints before it returns, so what
        // is taken next comes from that one paint, and exactly one request is expected.
        host.TakeColourRequests();
        UpdateWindow(button);
        std::vector<HWND> asked = host.TakeColourRequests();
        EXPECT_EQ(asked.size(), 1u) << style;
        DestroyWindow(button);
    }
}

}  // namespace

namespace {

TEST(GroupBoxTest, TheMouseGoesThroughAGroupBoxToTheControlInsideIt) {
    ControlHost host;
    HWND group = host.Make("BUTTON", "History", BS_GROUPBOX, 2015, 300, 120);
    HWND check = host.Make("BUTTON", "Maintain Query History", BS_AUTOCHECKBOX, 2012);
    RECT groupRect;
    GetWindowRect(group, &groupRect);
    // 20 right and 40 down from the corner of the group box. The 200 by 20 check box then lies
    // wholly inside its 300 by 120 area. MoveWindow places a child in its parent's client
    // coordinates, hence the conversion.
    POINT inside{groupRect.left + 20, groupRect.top + 40};
    ScreenToClient(host.Window(), &inside);
    MoveWindow(check, inside.x, inside.y, 200, 20, TRUE);

    RECT checkRect, hostRect;
    GetWindowRect(check, &checkRect);
    GetWindowRect(host.Window(), &hostRect);
    platform::backend::InputEvent press;
    press.kind = platform::backend::InputEvent::Kind::MouseDown;
    press.window = host.Window();
    press.button = 1;
    // The event goes to the host window, with coordinates from that window's outer corner. The
    // point is 5 pixels inside the check box, which the group box also covers, so the hit test has
    // to skip the group box.
    press.x = checkRect.left + 5 - hostRect.left;
    press.y = checkRect.top + 5 - hostRect.top;
    platform::backend::InputEvent release = press;
    release.kind = platform::backend::InputEvent::Kind::MouseUp;
    platform::wm::QueueInput(press);
    platform::wm::QueueInput(release);
    Pump();
    EXPECT_EQ(SendMessage(check, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_CHECKED));
    EXPECT_TRUE(host.Heard(2012, BN_CLICKED));
}

}  // namespace
