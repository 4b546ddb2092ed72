// Input routing: the mouse to the window under it (after WM_SETCURSOR, parents asked first),
// keys to the focus, Alt keys as system keys, characters from TranslateMessage.
#include "platform/internal/input.h"

#include <gtest/gtest.h>

#include "platform/backend/headless/headless.h"
#include "tests/core/recorder.h"
#include "tests/core/virtual_clock_fixture.h"

using namespace coretest;
using platform::backend::InputEvent;

namespace {

// A 300 by 200 popup with two recording children, their rectangles given as edges: button covers
// (10,10) to (60,30) and pane (0,40) to (300,200). The popup has no frame, so a point in the
// window is the same point in its client area. The pane's class differs from the button's: it has
// the I-beam cursor and takes double clicks.
class Input : public VirtualClockTest {
protected:
    void SetUp() override {
        VirtualClockTest::SetUp();
        top = MakeTopLevel("Input", WS_POPUP | WS_VISIBLE, {100, 100, 400, 300});
        button = MakeChild(top, 1003, {10, 10, 60, 30});
        pane = MakeChild(top, 152, {0, 40, 300, 200}, WS_VISIBLE, "RecorderIBeam");
        Drain();
        // Creating and first painting the windows fills the log; the tests want only what their
        // own input causes.
        Log().clear();
    }

    // Queues one mouse event at a point relative to top and runs the loop until it is handled. A
    // clicks value of 2 marks the second press of a double click.
    void Mouse(InputEvent::Kind kind, int x, int y, int clicks = 1) {
        InputEvent e;
        e.kind = kind;
        e.window = top;
        e.x = x;
        e.y = y;
        e.button = 1;
        e.clicks = clicks;
        platform::wm::QueueInput(e);
        Drain();
    }
    // Queues a key press, its text if there is one, and the release, in that order, then runs the
    // loop. With text left at 0 no Text event is queued, so a character that still arrives was
    // made from the key alone.
    void Key(UINT vk, bool control = false, bool alt = false, char text = 0) {
        InputEvent e;
        e.kind = InputEvent::Kind::KeyDown;
        e.virtualKey = vk;
        e.control = control;
        e.alt = alt;
        platform::wm::QueueInput(e);
        if (text) {
            InputEvent t = e;
            t.kind = InputEvent::Kind::Text;
            t.text[0] = text;
            platform::wm::QueueInput(t);
        }
        e.kind = InputEvent::Kind::KeyUp;
        platform::wm::QueueInput(e);
        Drain();
    }
    // Returns copies in order of arrival, so the result stays valid when the log is cleared.
    std::vector<Seen> Of(UINT message) {
        std::vector<Seen> out;
        for (const Seen& s : Log())
            if (s.message == message) out.push_back(s);
        return out;
    }

    HWND top = 0, button = 0, pane = 0;
};

TEST_F(Input, Click_GoesToTheChildUnderThePointInItsCoordinates) {
    Mouse(InputEvent::Kind::MouseDown, 20, 15);
    Mouse(InputEvent::Kind::MouseUp, 20, 15);
    auto downs = Of(WM_LBUTTONDOWN);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].hwnd, button);
    // The point (20,15) less the button's corner (10,10) is (10,5).
    EXPECT_EQ(downs[0].lParam, MAKELPARAM(10, 5));
    EXPECT_EQ(downs[0].wParam & MK_LBUTTON, MK_LBUTTON);
    ASSERT_EQ(Of(WM_LBUTTONUP).size(), 1u);
    EXPECT_EQ(Of(WM_LBUTTONUP)[0].hwnd, button);
}

TEST_F(Input, DisabledWindowGetsNoInputButItsParentIsAskedForTheCursor) {
    EnableWindow(button, FALSE);
    Log().clear();
    Mouse(InputEvent::Kind::MouseDown, 20, 15);
    EXPECT_TRUE(Of(WM_LBUTTONDOWN).empty());
    auto asked = Of(WM_SETCURSOR);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].hwnd, top);
}

TEST_F(Input, CaptureTakesTheMouseWhereverItIs) {
    SetCapture(pane);
    Mouse(InputEvent::Kind::MouseMove, 20, 15);
    ReleaseCapture();
    auto moves = Of(WM_MOUSEMOVE);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].hwnd, pane);
    // The point lies over the button, yet it is given relative to the pane's corner (0,40): 15 -
    // 40 = -25. The cast keeps the negative value within its 16 bits.
    EXPECT_EQ(moves[0].lParam, MAKELPARAM(20, static_cast<WORD>(-25)));
}

TEST_F(Input, Wheel_GoesToTheWindowUnderTheMouseWithTheSignedDelta) {
    // The focus is put elsewhere than under the mouse, so the result shows that the position and
    // not the focus picks the window.
    SetFocus(top);
    InputEvent e;
    e.kind = InputEvent::Kind::MouseWheel;
    e.window = top;
    e.x = 50;
    e.y = 100;
    e.wheel = -2;
    platform::wm::QueueInput(e);
    Drain();
    auto wheels = Of(WM_MOUSEWHEEL);
    ASSERT_FALSE(wheels.empty());
    EXPECT_EQ(wheels[0].hwnd, pane);
    // Two notches down at 120 each make -240. HIWORD is unsigned, so the cast brings the sign
    // back.
    EXPECT_EQ(static_cast<short>(HIWORD(wheels[0].wParam)), -240);
}

TEST_F(Input, DoubleClick_OnlyForClassesThatAskForIt) {
    Mouse(InputEvent::Kind::MouseDown, 20, 15, 2);
    // Both presses are marked as double. The button's class does not ask for double clicks and
    // gets a second plain press; this point is in the pane, whose class does.
    Mouse(InputEvent::Kind::MouseDown, 20, 100, 2);
    ASSERT_EQ(Of(WM_LBUTTONDOWN).size(), 1u);
    EXPECT_EQ(Of(WM_LBUTTONDOWN)[0].hwnd, button);
    ASSERT_EQ(Of(WM_LBUTTONDBLCLK).size(), 1u);
    EXPECT_EQ(Of(WM_LBUTTONDBLCLK)[0].hwnd, pane);
}

TEST_F(Input, SetCursor_ParentAnsweringTrueDecidesTheCursor) {
    HCURSOR wait = LoadCursor(0, IDC_WAIT);
    Handle(top, WM_SETCURSOR, [wait](HWND, UINT, WPARAM, LPARAM) -> LRESULT {
        SetCursor(wait);
        return TRUE;
    });
    Mouse(InputEvent::Kind::MouseMove, 50, 100);
    EXPECT_EQ(GetCursor(), wait);
    auto asked = Of(WM_SETCURSOR);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].hwnd, pane);  // the window under the mouse gets it first ...
    EXPECT_EQ(asked[1].hwnd, top);   // ... and its default handling asks the parent
    // The parent is told which window the mouse is over, not its own handle.
    EXPECT_EQ(asked[1].wParam, pane);
    EXPECT_EQ(LOWORD(asked[1].lParam), HTCLIENT);
    EXPECT_EQ(HIWORD(asked[1].lParam), WM_MOUSEMOVE);
}

TEST_F(Input, SetCursor_DefaultGivesTheClassCursorOfTheWindowUnderTheMouse) {
    Mouse(InputEvent::Kind::MouseMove, 50, 100);
    EXPECT_EQ(GetCursor(), LoadCursor(0, IDC_IBEAM));
    // A window sent WM_SETCURSOR about itself outside its client area gets the arrow.
    SendMessage(top, WM_SETCURSOR, top, 0);
    EXPECT_EQ(GetCursor(), LoadCursor(0, IDC_ARROW));
}

TEST_F(Input, Keys_GoToTheFocusAndTranslateMessageMakesTheirCharacters) {
    SetFocus(pane);
    Log().clear();
    Key('A', false, false, 'a');
    Key(VK_RETURN);
    Key('C', true);
    auto downs = Of(WM_KEYDOWN);
    ASSERT_EQ(downs.size(), 3u);
    for (const Seen& s : downs) EXPECT_EQ(s.hwnd, pane);
    std::vector<WPARAM> chars;
    for (const Seen& s : Of(WM_CHAR)) chars.push_back(s.wParam);
    // Only the 'a' came with text. Return gives 13 by itself, and Ctrl+C gives 3, the place of C
    // in the alphabet.
    EXPECT_EQ(chars, (std::vector<WPARAM>{'a', '\r', 3}));
    EXPECT_EQ(Of(WM_KEYUP).size(), 3u);
}

TEST_F(Input, AltKeys_AreSystemKeysWithSystemCharacters) {
    SetFocus(pane);
    Log().clear();
    Key('N', false, true);
    ASSERT_EQ(Of(WM_SYSKEYDOWN).size(), 1u);
    EXPECT_TRUE(Of(WM_KEYDOWN).empty());
    auto chars = Of(WM_SYSCHAR);
    ASSERT_EQ(chars.size(), 1u);
    // The key was queued without text, and the character made from it is lower case.
    EXPECT_EQ(chars[0].wParam, static_cast<WPARAM>('n'));
    // Bit 29 is the context code, set while Alt is held down.
    EXPECT_TRUE(chars[0].lParam & (1 << 29));
}

TEST_F(Input, SystemKeys_UnmatchedAltLetterBeepsAndAltF4Closes) {
    SetFocus(pane);
    // The counter may already have risen, so only the difference is checked.
    int beeps = platform::backend::headless::BeepCount();
    Key('Q', false, true);  // no menu to open
    EXPECT_EQ(platform::backend::headless::BeepCount(), beeps + 1);
    EXPECT_TRUE(IsWindow(top));
    Key(VK_F4, false, true);
    EXPECT_FALSE(IsWindow(top));
}

TEST_F(Input, KeysForADisabledFocusWindowAreDropped) {
    SetFocus(pane);
    // The focus is on the pane, but disabling its top-level window is enough to stop the keys.
    EnableWindow(top, FALSE);
    Log().clear();
    Key(VK_F3);
    EXPECT_TRUE(Of(WM_KEYDOWN).empty());
    EnableWindow(top, TRUE);
}

TEST_F(Input, CloseRequestFromTheDesktopClosesThroughTheSystemCommand) {
    InputEvent e;
    e.kind = InputEvent::Kind::CloseRequest;
    e.window = top;
    platform::wm::QueueInput(e);
    Drain();
    EXPECT_FALSE(IsWindow(top));
    ASSERT_FALSE(Of(WM_SYSCOMMAND).empty());
    // The log is kept apart from the windows, so it can still be read after the window is gone.
    // The first system command must be the close.
    EXPECT_EQ(Of(WM_SYSCOMMAND)[0].wParam, SC_CLOSE);
}

}  // namespace
