// Windows: creation and destruction, handles, focus, enabling, showing, moving, frames, and
// the Windows 3.1 minimize and maximize behaviour.
#include <gtest/gtest.h>

#include "platform/menu.h"
#include "platform/resources.h"
#include "tests/core/recorder.h"
#include "tests/core/virtual_clock_fixture.h"

using namespace coretest;

namespace {

// Adds nothing to the fixture, whose Reset means that the log holds just the messages of the
// test's own windows.
class Windows : public VirtualClockTest {};

TEST_F(Windows, CreateWindow_SendsCreationMessagesInOrder) {
    HWND hwnd = MakeTopLevel("Made", WS_OVERLAPPEDWINDOW);
    ASSERT_NE(hwnd, 0);
    // Only keeps the order of the log and not that of its arguments, so listing WM_SIZE before
    // WM_MOVE here does not weaken the check of the order below.
    auto seen = Only({WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE});
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].second, WM_NCCREATE);
    EXPECT_EQ(seen[1].second, WM_CREATE);
    EXPECT_EQ(seen[2].second, WM_MOVE);
    EXPECT_EQ(seen[3].second, WM_SIZE);
}

TEST_F(Windows, CreateWindow_FailsWhenCreateReturnsMinusOne) {
    // The answer is keyed by text because the window refuses to exist before the test could learn
    // its handle.
    HandleForText("Refused", WM_CREATE, [](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return -1; });
    EXPECT_EQ(MakeTopLevel("Refused"), 0);
    EXPECT_EQ(FindWindow("Recorder", "Refused"), 0);
    // A window that refuses WM_CREATE still gets one WM_DESTROY, so a window procedure must be
    // ready for it after an unfinished creation.
    auto destroyed = Only({WM_DESTROY});
    EXPECT_EQ(destroyed.size(), 1u);
}

TEST_F(Windows, CreateWindow_RefusesUnknownClassesAndChildrenWithoutParent) {
    EXPECT_EQ(CreateWindow("NoSuchClass", "", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0, 0, nullptr), 0);
    EXPECT_EQ(MakeChild(0, 1, {0, 0, 10, 10}), 0);
}

TEST_F(Windows, DestroyWindow_DestroysChildrenAfterTheParentAndNeverReusesHandles) {
    HWND top = MakeTopLevel();
    HWND child = MakeChild(top, 10, {0, 0, 50, 20});
    HWND grandchild = MakeChild(child, 11, {0, 0, 10, 10});
    // Drops the creation messages, so that what follows comes from the destruction alone.
    Log().clear();
    EXPECT_TRUE(DestroyWindow(top));
    auto destroyed = Only({WM_DESTROY});
    ASSERT_EQ(destroyed.size(), 3u);
    // The parent hears WM_DESTROY first and its descendants after it, so a parent's handler can
    // still reach its children.
    EXPECT_EQ(destroyed[0].first, top);
    EXPECT_EQ(destroyed[1].first, child);
    EXPECT_EQ(destroyed[2].first, grandchild);
    for (HWND gone : {top, child, grandchild}) EXPECT_FALSE(IsWindow(gone));
    // A new window is made while the old handles are still at hand, to show that a stale handle
    // neither names it nor becomes valid again.
    HWND next = MakeTopLevel();
    EXPECT_NE(next, top);
    EXPECT_NE(next, child);
    EXPECT_NE(next, grandchild);
    EXPECT_FALSE(IsWindow(top));
}

TEST_F(Windows, DestroyWindow_TakesOwnedPopupsAlong) {
    HWND owner = MakeTopLevel("Owner");
    // For a WS_POPUP window the parent argument names an owner. GetParent and GW_OWNER both return
    // it, and the popup goes when the owner does.
    HWND popup =
        CreateWindow("Recorder", "Popup", WS_POPUP | WS_CAPTION, 10, 10, 100, 80, owner, 0, 0, nullptr);
    ASSERT_NE(popup, 0);
    EXPECT_EQ(GetParent(popup), owner);
    EXPECT_EQ(GetWindow(popup, GW_OWNER), owner);
    DestroyWindow(owner);
    EXPECT_FALSE(IsWindow(popup));
}

TEST_F(Windows, DefaultClose_DestroysTheWindow) {
    HWND hwnd = MakeTopLevel();
    // No handler is set for WM_CLOSE, so DefWindowProc answers it by destroying the window. This
    // happens within SendMessage, so nothing has to be drained.
    SendMessage(hwnd, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(Windows, Relations_ChildrenInCreationOrderAndIds) {
    HWND top = MakeTopLevel();
    HWND first = MakeChild(top, 152, {0, 0, 10, 10});
    HWND second = MakeChild(top, 1003, {0, 0, 10, 10});
    // GW_CHILD gives the child made first, and later ones follow it. Past the last one the answer
    // is 0.
    EXPECT_EQ(GetWindow(top, GW_CHILD), first);
    EXPECT_EQ(GetWindow(first, GW_HWNDNEXT), second);
    EXPECT_EQ(GetWindow(second, GW_HWNDPREV), first);
    EXPECT_EQ(GetWindow(second, GW_HWNDNEXT), 0);
    EXPECT_EQ(GetParent(first), top);
    EXPECT_TRUE(IsChild(top, second));
    EXPECT_EQ(GetDlgCtrlID(second), 1003);
    // The id given as the menu argument of CreateWindow can be read both ways.
    EXPECT_EQ(GetWindowWord(second, GWW_ID), 1003);
    int count = 0;
    EnumChildWindows(
        top,
        [](HWND, LPARAM p) {
            // The counter travels through the LPARAM, and returning TRUE keeps the enumeration
            // going.
            ++*reinterpret_cast<int*>(p);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
    EXPECT_EQ(count, 2);
}

TEST_F(Windows, WindowText_GoesThroughSetTextAndGetText) {
    HWND hwnd = MakeTopLevel("Kestrova");
    // Room for five characters and the terminator, so the text is cut to "Kestr". The return value
    // counts what was copied without the terminator, while GetWindowTextLength gives the full
    // length.
    char buffer[6];
    EXPECT_EQ(GetWindowText(hwnd, buffer, sizeof buffer), 5);
    EXPECT_STREQ(buffer, "Kestr");
    EXPECT_EQ(GetWindowTextLength(hwnd), 8);
    SetWindowText(hwnd, "Kestrova (Finger - host)");
    EXPECT_EQ(GetWindowTextLength(hwnd), 24);
    // The class name is found although its case differs from the registered "Recorder".
    EXPECT_EQ(FindWindow("recorder", "Kestrova (Finger - host)"), hwnd);
}

TEST_F(Windows, WindowLongs_HoldStyleUserDataProcedureAndExtraBytes) {
    WNDCLASS wc;
    wc.lpfnWndProc = DefWindowProc;
    // Offsets 0 to 15 are the window's own. The eight-byte value at 8 just fits, and the word at 2
    // fills bytes 2 and 3, so the two do not overlap.
    wc.cbWndExtra = 16;
    wc.lpszClassName = "WithExtra";
    RegisterClass(&wc);
    HWND hwnd = CreateWindow("WithExtra", "", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, 0, 0, 0, nullptr);
    EXPECT_TRUE(GetWindowLong(hwnd, GWL_STYLE) & WS_VISIBLE);
    EnableWindow(hwnd, FALSE);
    EXPECT_TRUE(GetWindowLong(hwnd, GWL_STYLE) & WS_DISABLED);
    // The value needs more than 32 bits, so it would come back changed if the slot were narrower
    // than a pointer.
    SetWindowLongPtr(hwnd, GWL_USERDATA, 0x123456789);
    EXPECT_EQ(GetWindowLongPtr(hwnd, GWL_USERDATA), 0x123456789);
    SetWindowLongPtr(hwnd, 8, -7);
    EXPECT_EQ(GetWindowLongPtr(hwnd, 8), -7);
    SetWindowWord(hwnd, 2, 0xBEEF);
    EXPECT_EQ(GetWindowWord(hwnd, 2), 0xBEEF);
    // Eight bytes from 12 would end at 20, beyond the 16. Bytes 12 to 15 are part of the stored -7
    // and not zero, so the 0 shows that the read was refused.
    EXPECT_EQ(GetWindowLongPtr(hwnd, 12), 0);  // past the extra bytes
    EXPECT_EQ(reinterpret_cast<WindowProc>(GetWindowLongPtr(hwnd, GWL_WNDPROC)), &DefWindowProc);
    DestroyWindow(hwnd);

    // A class without extra bytes still keeps a dialog's message result.
    HWND plain = MakeTopLevel();
    SetWindowLongPtr(plain, DWL_MSGRESULT, 1234);
    EXPECT_EQ(GetWindowLongPtr(plain, DWL_MSGRESULT), 1234);
    // Just the message result has a place here. Another offset has no bytes behind it and reads as
    // 0.
    EXPECT_EQ(GetWindowLongPtr(plain, 8), 0);
}

TEST_F(Windows, Frames_ClientRectangleLeavesFrameCaptionAndBorder) {
    struct Case {
        DWORD style;
        int left, top, right, bottom;  // client area within the window rectangle
    };
    // Frame widths come from the metrics, so the cases hold whatever sizes the platform reports.
    int f = GetSystemMetrics(SM_CXFRAME), c = GetSystemMetrics(SM_CYCAPTION),
        d = GetSystemMetrics(SM_CXDLGFRAME);
    // The window is 200 by 100. With WS_BORDER one pixel goes on each side, so the client area
    // runs from 1, 1 to 199, 99 and measures 198 by 98.
    const Case cases[] = {
        {WS_OVERLAPPEDWINDOW, f, f + c, 200 - f, 100 - f},
        {WS_POPUP | WS_CAPTION | 0x80 /* DS_MODALFRAME */, d, d + c, 200 - d, 100 - d},
        {WS_POPUP | WS_BORDER, 1, 1, 199, 99},
        {WS_POPUP, 0, 0, 200, 100},
    };
    for (const Case& k : cases) {
        HWND hwnd = MakeTopLevel("Frame", k.style, {10, 20, 210, 120});
        RECT window, client;
        GetWindowRect(hwnd, &window);
        GetClientRect(hwnd, &client);
        EXPECT_EQ(window.left, 10);
        EXPECT_EQ(window.right - window.left, 200);
        // The client area's own corner in screen coordinates, less the window's corner, gives the
        // thickness of the frame at the left and top.
        POINT origin{0, 0};
        ClientToScreen(hwnd, &origin);
        EXPECT_EQ(origin.x - window.left, k.left) << std::hex << k.style;
        EXPECT_EQ(origin.y - window.top, k.top) << std::hex << k.style;
        EXPECT_EQ(client.right, k.right - k.left) << std::hex << k.style;
        EXPECT_EQ(client.bottom, k.bottom - k.top) << std::hex << k.style;
        // AdjustWindowRect must undo this: a client area of 198 by 98 with WS_BORDER grows back to
        // 200 by 100. Just the sizes are compared, because growing also moves the corner away from
        // 0, 0.
        RECT adjusted = client;
        AdjustWindowRect(&adjusted, k.style, FALSE);
        EXPECT_EQ(adjusted.right - adjusted.left, 200) << std::hex << k.style;
        EXPECT_EQ(adjusted.bottom - adjusted.top, 100) << std::hex << k.style;
        DestroyWindow(hwnd);
    }
}

// The class menu comes with a top-level window created without one; a menu set later takes its
// bar's height from the client area, and the window hears of the new size.
TEST_F(Windows, Menus_ClassMenuAndALaterMenuTakeTheBarFromTheClientArea) {
    static const ResourceModule module{
        "CORETEST", {}, {{"MNUTEST", {{"&File", 0, MF_POPUP, {{"E&xit", 105, 0, {}}}}}}}, {}, {}, {}};
    platform::UseResources(module);
    WNDCLASS wc;
    wc.lpfnWndProc = DefWindowProc;
    // Written in lower case although the resource is "MNUTEST", so finding the menu must not
    // depend on case.
    wc.lpszMenuName = "mnutest";
    wc.lpszClassName = "WithMenu";
    RegisterClass(&wc);
    HWND withMenu = CreateWindow("WithMenu", "", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, 0, 0, 0, nullptr);
    ASSERT_NE(GetMenu(withMenu), 0);
    POINT origin{0, 0};
    ClientToScreen(withMenu, &origin);
    // The window's top is at 0, so a client area starting lower than frame and caption together
    // leaves room for the menu bar.
    EXPECT_GT(origin.y, GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION));
    DestroyWindow(withMenu);

    HMENU given = CreateMenu();
    AppendMenu(given, MF_STRING, 101, "&Finger");
    HWND explicitMenu =
        CreateWindow("WithMenu", "", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, 0, given, 0, nullptr);
    EXPECT_EQ(GetMenu(explicitMenu), given);  // a menu given to CreateWindow wins over the class menu
    DestroyWindow(explicitMenu);

    HWND hwnd = MakeTopLevel("Later", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    RECT before, after;
    GetClientRect(hwnd, &before);
    // Clears the sizes reported at creation, so that those collected below come from SetMenu.
    Log().clear();
    HMENU bar = CreateMenu();
    AppendMenu(bar, MF_STRING, 101, "&Finger");
    SetMenu(hwnd, bar);
    GetClientRect(hwnd, &after);
    EXPECT_LT(after.bottom, before.bottom);
    EXPECT_EQ(after.right, before.right);
    std::vector<LPARAM> sizes;
    for (const Seen& s : Log())
        if (s.message == WM_SIZE) sizes.push_back(s.lParam);
    // Exactly one WM_SIZE is expected, and it carries the new client size, not the size of the
    // window, which did not change.
    EXPECT_EQ(
        sizes,
        (std::vector<LPARAM>{MAKELPARAM(static_cast<WORD>(after.right), static_cast<WORD>(after.bottom))}));
}

TEST_F(Windows, ChildWithBorder_ClientRectangleIsOnePixelIn) {
    HWND top = MakeTopLevel();
    HWND child = MakeChild(top, 1, {5, 6, 105, 56}, WS_VISIBLE | WS_BORDER | WS_VSCROLL);
    RECT client;
    GetClientRect(child, &client);
    // The child is 100 by 50, and a border of one pixel on each side leaves 98 by 48. The
    // WS_VSCROLL style takes no width from the client area here.
    EXPECT_EQ(client.right, 98);
    EXPECT_EQ(client.bottom, 48);
    POINT p{0, 0};
    ClientToScreen(child, &p);
    POINT q{0, 0};
    ClientToScreen(top, &q);
    // The child stands at 5, 6 in its parent's client area, and its own border moves its client
    // corner to 6, 7.
    EXPECT_EQ(p.x - q.x, 6);
    EXPECT_EQ(p.y - q.y, 7);
}

TEST_F(Windows, MoveWindow_SendsMoveAndSizeOnlyForWhatChanged) {
    HWND top = MakeTopLevel();
    HWND child = MakeChild(top, 1, {0, 0, 50, 20});
    Log().clear();
    // The size stays the same, so WM_MOVE comes alone. The next call keeps the position and so
    // gives WM_SIZE alone.
    MoveWindow(child, 10, 10, 50, 20, TRUE);
    EXPECT_EQ(Only({WM_MOVE, WM_SIZE}), (std::vector<std::pair<HWND, UINT>>{{child, WM_MOVE}}));
    Log().clear();
    MoveWindow(child, 10, 10, 80, 30, TRUE);
    ASSERT_EQ(Only({WM_MOVE, WM_SIZE}), (std::vector<std::pair<HWND, UINT>>{{child, WM_SIZE}}));
    // WM_SIZE is also the last message of the move, and it packs the width in the low word and the
    // height in the high word.
    EXPECT_EQ(Log().back().lParam, MAKELPARAM(80, 30));
    // Negative sizes are held at 0 and do not give an inverted rectangle.
    MoveWindow(child, 0, 0, -5, -5, TRUE);
    RECT r;
    GetClientRect(child, &r);
    EXPECT_EQ(r.right, 0);
    EXPECT_EQ(r.bottom, 0);
}

TEST_F(Windows, ShowWindow_VisibilityFollowsTheParentAndReturnsTheOldState) {
    HWND top = MakeTopLevel();
    HWND child = MakeChild(top, 1, {0, 0, 50, 20});
    EXPECT_FALSE(IsWindowVisible(child));  // the parent is hidden
    // ShowWindow returns whether the window was visible before, so showing a hidden one gives
    // false. The child has had WS_VISIBLE all along and appears with its parent, without a call of
    // its own.
    EXPECT_FALSE(ShowWindow(top, SW_SHOW));
    EXPECT_TRUE(IsWindowVisible(child));
    EXPECT_TRUE(ShowWindow(child, SW_HIDE));
    EXPECT_FALSE(IsWindowVisible(child));
    // It is already hidden, so the old state is false this time.
    EXPECT_FALSE(ShowWindow(child, SW_HIDE));
}

TEST_F(Windows, Focus_KillFocusThenSetFocusAndFollowsHidingAndDestruction) {
    HWND top = MakeTopLevel("Focus", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND a = MakeChild(top, 1, {0, 0, 50, 20});
    HWND b = MakeChild(top, 2, {0, 30, 50, 50});
    SetFocus(a);
    Log().clear();
    // SetFocus returns the window that had the focus. That window hears WM_KILLFOCUS before the
    // new one hears WM_SETFOCUS.
    EXPECT_EQ(SetFocus(b), a);
    auto seen = Only({WM_KILLFOCUS, WM_SETFOCUS});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_pair(a, WM_KILLFOCUS));
    EXPECT_EQ(seen[1], std::make_pair(b, WM_SETFOCUS));
    // A hidden or destroyed window cannot keep the focus, so it passes to the parent in both cases
    // below.
    ShowWindow(b, SW_HIDE);
    EXPECT_EQ(GetFocus(), top);
    SetFocus(a);
    DestroyWindow(a);
    EXPECT_EQ(GetFocus(), top);
}

TEST_F(Windows, Activation_ShowingActivatesAndFocusesTheWindow) {
    // WS_VISIBLE at creation is enough to activate the window and give it the focus, with no call
    // to ShowWindow.
    HWND first = MakeTopLevel("First", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    EXPECT_EQ(GetActiveWindow(), first);
    EXPECT_EQ(GetFocus(), first);
    HWND second = MakeTopLevel("Second", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    EXPECT_EQ(GetActiveWindow(), second);
    DestroyWindow(second);
    // Activation goes back to the window that remains when the active one is destroyed.
    EXPECT_EQ(GetActiveWindow(), first);
}

TEST_F(Windows, EnableWindow_ReturnsThePreviousStateAndTellsTheWindow) {
    HWND top = MakeTopLevel();
    HWND child = MakeChild(top, 1, {0, 0, 50, 20});
    // The return value tells whether the window was disabled before the call: false here, and true
    // for the two calls that follow.
    EXPECT_FALSE(EnableWindow(child, FALSE));
    EXPECT_FALSE(IsWindowEnabled(child));
    EXPECT_TRUE(EnableWindow(child, FALSE));
    EXPECT_TRUE(EnableWindow(child, TRUE));
    auto seen = Only({WM_ENABLE});
    // Three calls were made, but the second disabled a window that was already disabled and so
    // sent no message.
    EXPECT_EQ(seen.size(), 2u);  // one per change
}

// Minimizing and maximizing report the move before the size, and restoring brings back the
// rectangle the window had in its normal state.
TEST_F(Windows, MinimizeMaximizeRestore_SizeTypesAndTheNormalRectangle) {
    HWND hwnd = MakeTopLevel("Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, {40, 40, 600, 390});
    struct Step {
        UINT command;
        UINT sizeType;
        bool iconic, zoomed;
    };
    // Each step starts from the state the one before it left, so their order matters. The second
    // SC_MINIMIZE comes from the maximized state, which is why two restores are needed to reach
    // the normal one.
    const Step steps[] = {
        {SC_MINIMIZE, SIZE_MINIMIZED, true, false}, {SC_RESTORE, SIZE_RESTORED, false, false},
        {SC_MAXIMIZE, SIZE_MAXIMIZED, false, true}, {SC_MINIMIZE, SIZE_MINIMIZED, true, false},
        {SC_RESTORE, SIZE_MAXIMIZED, false, true},  // back to maximized, as Windows does
        {SC_RESTORE, SIZE_RESTORED, false, false},
    };
    for (const Step& s : steps) {
        Log().clear();
        SendMessage(hwnd, WM_SYSCOMMAND, s.command, 0);
        auto seen = Only({WM_MOVE, WM_SIZE});
        ASSERT_FALSE(seen.empty()) << std::hex << s.command;
        EXPECT_EQ(seen.back().second, WM_SIZE);
        // WM_MOVE may be missing from a step, but if it is there it must come before WM_SIZE.
        if (seen.size() == 2) {
            EXPECT_EQ(seen.front().second, WM_MOVE);
        }
        // 99 stands for a last message other than WM_SIZE. It equals none of the expected size
        // types, so the check then fails.
        EXPECT_EQ(Log().back().message == WM_SIZE ? Log().back().wParam : 99, s.sizeType);
        EXPECT_EQ(IsIconic(hwnd) != 0, s.iconic);
        EXPECT_EQ(IsZoomed(hwnd) != 0, s.zoomed);
    }
    // After all the steps the window is back at the rectangle it was created with, so neither the
    // maximized nor the minimized place has overwritten it.
    RECT r;
    GetWindowRect(hwnd, &r);
    EXPECT_EQ(r.left, 40);
    EXPECT_EQ(r.top, 40);
    EXPECT_EQ(r.right, 600);
    EXPECT_EQ(r.bottom, 390);
}

TEST_F(Windows, Maximized_CoversTheScreenWithTheFrameBeyondItsEdges) {
    HWND hwnd = MakeTopLevel("Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    ShowWindow(hwnd, SW_SHOWMAXIMIZED);
    RECT client;
    GetClientRect(hwnd, &client);
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    // The client area itself starts at the left edge and is as wide as the screen, so the side
    // frames lie outside it.
    EXPECT_EQ(origin.x, 0);
    EXPECT_EQ(client.right, GetSystemMetrics(SM_CXSCREEN));
    // The caption takes part of the height, so the bottom is found from the client area's origin
    // and not from its height alone.
    EXPECT_EQ(origin.y + client.bottom, GetSystemMetrics(SM_CYSCREEN));
    ShowWindow(hwnd, SW_RESTORE);
    EXPECT_FALSE(IsZoomed(hwnd));
}

TEST_F(Windows, MoveWhileMinimized_IsWhatTheRestoredWindowGets) {
    HWND hwnd = MakeTopLevel("Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    ShowWindow(hwnd, SW_MINIMIZE);
    // The window stays minimized, and the rectangle is kept for the restore below.
    MoveWindow(hwnd, 100, 110, 300, 200, TRUE);
    EXPECT_TRUE(IsIconic(hwnd));
    ShowWindow(hwnd, SW_RESTORE);
    RECT r;
    GetWindowRect(hwnd, &r);
    EXPECT_EQ(r.left, 100);
    // The top at 110 and the height of 200 put the bottom at 310.
    EXPECT_EQ(r.bottom, 310);
}

}  // namespace
