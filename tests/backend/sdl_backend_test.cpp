// The sdl backend against a real X server (Xvfb), driven from outside with xdotool.
#include "platform/backend/sdl/sdl_backend.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "platform/window.h"
#include "tests/gui/xvfb.h"
#include "tests/gui/xvfb_fixture.h"

// Last: Xlib's macros (None, Bool, Status) would break the headers above.
#include <X11/Xlib.h>

namespace platform::backend {
namespace {

using guitest::Rgb;
using guitest::Shell;
using Kind = InputEvent::Kind;

// As a framed window: a 10-pixel frame left and right, 20 pixels of caption, 5 of bottom frame.
DesktopFrame InsetFrame(HWND, const RECT& windowRect, bool) {
    DesktopFrame frame;
    frame.shown =
        RECT{10, 20, windowRect.right - windowRect.left - 10, windowRect.bottom - windowRect.top - 5};
    return frame;
}

// The same with a sizing frame: the desktop may maximize it.
DesktopFrame ResizableInsetFrame(HWND hwnd, const RECT& windowRect, bool framed) {
    DesktopFrame frame = InsetFrame(hwnd, windowRect, framed);
    frame.resizable = true;
    return frame;
}

constexpr HWND kWindow = 7;
const RECT kRect{100, 50, 420, 290};

class SdlBackendTest : public guitest::XvfbTest {
protected:
    SdlBackendTest() : XvfbTest(800, 600) {}
    void SetUp() override {
        XvfbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        setenv("SDL_VIDEODRIVER", "x11", 1);
        backend_ = SdlBackend::Open(InsetFrame, nullptr);
        ASSERT_TRUE(backend_);
        surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kRect.right - kRect.left,
                                              kRect.bottom - kRect.top);
    }
    void TearDown() override {
        backend_.reset();
        if (surface_) cairo_surface_destroy(surface_);
    }

    // The backend again, at the scale KESTROVA_SCALE gives, and the surface at its device size.
    void OpenAtScale(const char* scale) {
        backend_.reset();
        setenv("KESTROVA_SCALE", scale, 1);
        backend_ = SdlBackend::Open(InsetFrame, nullptr);
        unsetenv("KESTROVA_SCALE");
        ASSERT_TRUE(backend_);
        int s = backend_->Scale();
        cairo_surface_destroy(surface_);
        surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, (kRect.right - kRect.left) * s,
                                              (kRect.bottom - kRect.top) * s);
        cairo_surface_set_device_scale(surface_, s, s);
    }

    void Paint(double r, double g, double b) {
        cairo_t* cr = cairo_create(surface_);
        cairo_set_source_rgb(cr, r, g, b);
        cairo_paint(cr);
        cairo_destroy(cr);
    }

    // The window on the screen, painted and focused; its X window id.
    unsigned long ShowWindow(const char* title) {
        backend_->TopLevelCreated(kWindow, kRect, title, true);
        Paint(192 / 255.0, 192 / 255.0, 192 / 255.0);
        backend_->Present(kWindow, surface_);
        backend_->TopLevelShown(kWindow, true);
        backend_->TopLevelActivated(kWindow);
        FlushWhenDue();
        return guitest::WaitForWindow(title, 5000);
    }

    // Input waiting makes MsUntilFrame 0 (so that the event loop takes it): keep it for later.
    void FlushWhenDue() {
        TakeEvents();
        int wait = backend_->MsUntilFrame();
        if (wait > 0) std::this_thread::sleep_for(std::chrono::milliseconds(wait));
        backend_->Flush();
    }
    void TakeEvents() {
        InputEvent e;
        while (backend_->NextEvent(&e)) taken_.push_back(e);
    }

    // Input events until `done` holds for one of them (or two seconds pass), waiting on EventFd.
    std::vector<InputEvent> EventsUntil(const std::function<bool(const InputEvent&)>& done) {
        std::vector<InputEvent> seen;
        for (const InputEvent& e : taken_) {
            seen.push_back(e);
            if (done(e)) return seen;
        }
        taken_.clear();
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (std::chrono::steady_clock::now() < deadline) {
            InputEvent e;
            while (backend_->NextEvent(&e)) {
                seen.push_back(e);
                if (done(e)) return seen;
            }
            pollfd p{backend_->EventFd(), POLLIN, 0};
            poll(&p, 1, 100);
        }
        return seen;
    }
    std::vector<InputEvent> EventsUntilKind(Kind kind) {
        return EventsUntil([kind](const InputEvent& e) { return e.kind == kind; });
    }
    void Drain() {
        EventsUntil([](const InputEvent&) { return false; });
    }

    std::unique_ptr<SdlBackend> backend_;
    cairo_surface_t* surface_ = nullptr;
    std::vector<InputEvent> taken_;
};

std::vector<InputEvent> OfKind(const std::vector<InputEvent>& events, Kind kind) {
    std::vector<InputEvent> out;
    for (const InputEvent& e : events)
        if (e.kind == kind) out.push_back(e);
    return out;
}

TEST_F(SdlBackendTest, WindowShowsItsClientPartWhereTheWholeWindowWouldBe) {
    unsigned long id = ShowWindow("Kestrova");
    ASSERT_NE(id, 0u);
    std::string geometry = Shell("xdotool getwindowgeometry --shell " + std::to_string(id));
    EXPECT_NE(geometry.find("X=110\nY=70\nWIDTH=300\nHEIGHT=215"), std::string::npos) << geometry;
    EXPECT_EQ(guitest::ScreenPixel(111, 71), (Rgb{192, 192, 192}));
    // The surface's frame part is the desktop's to draw: here the bare root window.
    EXPECT_EQ(guitest::ScreenPixel(105, 100), (Rgb{0, 0, 0}));
    int width = 0, height = 0;
    backend_->ScreenSize(&width, &height);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
}

// A start ends with its first frame on the display: that frame waits for no interval, and
// Presented says when everything handed over is shown.
TEST_F(SdlBackendTest, TheFirstFrameIsDueAtOnceAndPresentedTellsWhenItIsShown) {
    backend_->TopLevelCreated(kWindow, kRect, "First", true);
    Paint(0, 1, 0);
    backend_->Present(kWindow, surface_);
    backend_->TopLevelShown(kWindow, true);
    EXPECT_TRUE(backend_->FrameDue());
    EXPECT_FALSE(backend_->Presented());
    backend_->Flush();
    EXPECT_TRUE(backend_->Presented());
    ASSERT_NE(guitest::WaitForWindow("First", 5000), 0u);
    EXPECT_EQ(guitest::ScreenPixel(200, 150), (Rgb{0, 255, 0}));
    Paint(1, 0, 0);
    backend_->Present(kWindow, surface_);
    EXPECT_FALSE(backend_->Presented()) << "the next frame waits for its interval";
}

TEST_F(SdlBackendTest, PresentingShowsAtMostOneFramePerInterval) {
    ASSERT_NE(ShowWindow("Frames"), 0u);
    Paint(1, 0, 0);
    backend_->Present(kWindow, surface_);
    FlushWhenDue();
    Paint(0, 0, 1);
    for (int i = 0; i < 1000; ++i) backend_->Present(kWindow, surface_);
    EXPECT_GT(backend_->MsUntilFrame(), 0) << "a frame was just shown";
    backend_->Flush();
    EXPECT_EQ(guitest::ScreenPixel(200, 150), (Rgb{255, 0, 0}));
    FlushWhenDue();
    EXPECT_EQ(guitest::ScreenPixel(200, 150), (Rgb{0, 0, 255}));
    EXPECT_EQ(backend_->MsUntilFrame(), -1) << "nothing is left to present";
}

TEST_F(SdlBackendTest, TitlesOfOneFrameReachTheDisplayOnce) {
    unsigned long id = ShowWindow("Titles");
    ASSERT_NE(id, 0u);
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    XSelectInput(display, id, PropertyChangeMask);
    XSync(display, False);

    for (int i = 0; i < 2000; ++i)
        backend_->TopLevelTitle(kWindow, ("Kestrova - " + std::to_string(i)).c_str());
    backend_->TopLevelTitle(kWindow, "Kestrova (Finger - h\xE9te)");
    FlushWhenDue();
    EXPECT_EQ(Shell("xdotool getwindowname " + std::to_string(id)), "Kestrova (Finger - h\xC3\xA9te)");

    XSync(display, False);
    int nameChanges = 0;
    while (XPending(display)) {
        XEvent e;
        XNextEvent(display, &e);
        if (e.type == PropertyNotify && e.xproperty.atom == netName) ++nameChanges;
    }
    EXPECT_EQ(nameChanges, 1);
    XCloseDisplay(display);
}

TEST_F(SdlBackendTest, MouseArrivesInWindowCoordinatesWithClicksAndWheel) {
    ASSERT_NE(ShowWindow("Mouse"), 0u);
    Drain();
    Shell("xdotool mousemove 140 110 click 1");
    auto events = EventsUntilKind(Kind::MouseUp);
    auto downs = OfKind(events, Kind::MouseDown);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].window, kWindow);
    EXPECT_EQ(downs[0].x, 140 - 110 + 10);
    EXPECT_EQ(downs[0].y, 110 - 70 + 20);
    EXPECT_EQ(downs[0].button, 1);
    EXPECT_EQ(downs[0].clicks, 1);

    // Farther from the click above than a double click may stray, so that only these two make one.
    Shell("xdotool mousemove 140 160 click --repeat 2 --delay 80 1");
    downs = OfKind(
        EventsUntil([n = 0](const InputEvent& e) mutable { return e.kind == Kind::MouseUp && ++n == 2; }),
        Kind::MouseDown);
    ASSERT_EQ(downs.size(), 2u);
    EXPECT_EQ(downs[1].clicks, 2);

    Shell("xdotool mousemove 140 110 click 5");
    auto wheel = OfKind(EventsUntilKind(Kind::MouseWheel), Kind::MouseWheel);
    ASSERT_EQ(wheel.size(), 1u);
    EXPECT_EQ(wheel[0].wheel, -1) << "toward the user";
    EXPECT_EQ(wheel[0].x, 40);
    EXPECT_EQ(wheel[0].y, 60);

    Shell("xdotool mousedown 1 mousemove 200 160 mouseup 1");
    events = EventsUntilKind(Kind::MouseUp);
    auto moves = OfKind(events, Kind::MouseMove);
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(moves.back().x, 200 - 110 + 10);
    EXPECT_EQ(moves.back().y, 160 - 70 + 20);
}

// At scale 2 the display sees every logical pixel as 2 × 2: the window's place and size, the
// surface's pixels; the mouse and the window's moves come back in logical pixels.
TEST_F(SdlBackendTest, AtScaleTwoTheWindowIsTwiceItsSizeAndInputComesBackInLogicalPixels) {
    OpenAtScale("2");
    EXPECT_EQ(backend_->Scale(), 2);
    int width = 0, height = 0;
    backend_->ScreenSize(&width, &height);
    EXPECT_EQ(width, 400);
    EXPECT_EQ(height, 300);
    unsigned long id = ShowWindow("Scaled");
    ASSERT_NE(id, 0u);
    std::string geometry = Shell("xdotool getwindowgeometry --shell " + std::to_string(id));
    EXPECT_NE(geometry.find("X=220\nY=140\nWIDTH=600\nHEIGHT=430"), std::string::npos) << geometry;
    // A one-pixel line at x = 50 of the window: two device columns, from the shown part's 20.
    cairo_t* cr = cairo_create(surface_);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_rectangle(cr, 50, 0, 1, kRect.bottom - kRect.top);
    cairo_fill(cr);
    cairo_destroy(cr);
    backend_->Present(kWindow, surface_);
    FlushWhenDue();
    guitest::Screenshot shot;
    EXPECT_EQ(shot.At(299, 200), (Rgb{192, 192, 192}));
    EXPECT_EQ(shot.At(300, 200), (Rgb{0, 0, 0}));
    EXPECT_EQ(shot.At(301, 200), (Rgb{0, 0, 0}));
    EXPECT_EQ(shot.At(302, 200), (Rgb{192, 192, 192}));

    Drain();
    Shell("xdotool mousemove 301 241 click 1");
    auto downs = OfKind(EventsUntilKind(Kind::MouseUp), Kind::MouseDown);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].x, (301 - 220) / 2 + 10);
    EXPECT_EQ(downs[0].y, (241 - 140) / 2 + 20);

    Shell("xdotool windowmove " + std::to_string(id) + " 241 161");
    auto moved = OfKind(EventsUntilKind(Kind::Moved), Kind::Moved);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].x, (241 - 20) / 2);
    EXPECT_EQ(moved[0].y, (161 - 40) / 2);
}

// Whether a click activates its window is the platform's to decide (WM_MOUSEACTIVATE), so a click
// that arrives together with the focus reaches the window like any other.
TEST_F(SdlBackendTest, AClickThatComesWithTheFocusIsNotDropped) {
    unsigned long id = ShowWindow("Focus");
    ASSERT_NE(id, 0u);
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    Shell("xdotool mousemove 140 110");
    XSetInputFocus(display, None, RevertToNone, CurrentTime);
    XSync(display, False);
    Drain();
    // Both reach the display connection before the backend reads it again.
    XSetInputFocus(display, id, RevertToNone, CurrentTime);
    XSync(display, False);
    XCloseDisplay(display);
    Shell("xdotool click 1");
    auto events = EventsUntilKind(Kind::MouseUp);
    EXPECT_EQ(OfKind(events, Kind::FocusGained).size(), 1u);
    auto downs = OfKind(events, Kind::MouseDown);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].window, kWindow);
}

// A busy program reads at once what the desktop did meanwhile: a minimize, a restore from the icon
// and a maximize come as maximized, minimized, restored and maximized again. The platform answers
// each report in turn; the answer to an older one must not reach the desktop, which would undo the
// maximize.
TEST_F(SdlBackendTest, AnswersToReportsReadTogetherDoNotUndoWhatTheDesktopDidLast) {
    for (const char* tool : {"openbox", "wmctrl", "xprop", "xwininfo"})
        if (Shell(std::string("command -v ") + tool).empty()) GTEST_SKIP() << tool << " is not installed";
    pid_t openbox = fork();
    if (openbox == 0) {
        execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
        _exit(127);
    }
    struct Stop {
        pid_t pid;
        ~Stop() {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    } stop{openbox};
    auto property = [](unsigned long id, const char* name) {
        return Shell("xprop -id " + std::to_string(id) + " " + name + " 2>/dev/null");
    };
    ASSERT_TRUE(guitest::WaitForWindowManager(15000)) << "openbox did not start";
    // Opened again, now that a window manager frames the windows.
    backend_.reset();
    backend_ = SdlBackend::Open(ResizableInsetFrame, nullptr);
    ASSERT_TRUE(backend_);
    unsigned long id = ShowWindow("Reports");
    ASSERT_NE(id, 0u);
    std::string window = std::to_string(id);
    ASSERT_TRUE(guitest::WaitUntil(
        [&] { return Shell("xwininfo -id " + window).find("IsViewable") != std::string::npos; }));
    Drain();

    // The backend reads nothing meanwhile.
    Shell("xdotool windowminimize " + window);
    ASSERT_TRUE(guitest::WaitUntil(
        [&] { return property(id, "_NET_WM_STATE").find("HIDDEN") != std::string::npos; }));
    Shell("wmctrl -i -a " + window);
    ASSERT_TRUE(guitest::WaitUntil(
        [&] { return property(id, "_NET_WM_STATE").find("HIDDEN") == std::string::npos; }));
    Shell("wmctrl -i -r " + window + " -b add,maximized_vert,maximized_horz");
    ASSERT_TRUE(guitest::WaitUntil([&] {
        return guitest::WindowGeometry(id).width == 800 &&
               property(id, "_NET_WM_STATE").find("MAXIMIZED_VERT") != std::string::npos;
    }));
    // Every size the window takes from here on.
    Display* spy = XOpenDisplay(nullptr);
    ASSERT_NE(spy, nullptr);
    XSelectInput(spy, id, StructureNotifyMask);
    XSync(spy, False);

    // A frame takes all the reports at once; the platform then answers them one by one.
    backend_->Present(kWindow, surface_);
    ASSERT_TRUE(backend_->FrameDue());
    backend_->Flush();
    std::vector<Kind> states;
    for (InputEvent e; backend_->NextEvent(&e);) {
        if (e.kind == Kind::Maximized) backend_->TopLevelMaximized(kWindow, true);
        if (e.kind == Kind::Restored) backend_->TopLevelMaximized(kWindow, false);
        if (e.kind == Kind::Maximized || e.kind == Kind::Restored) states.push_back(e.kind);
    }
    // (SDL counts the map back from the icon as a restore, and reads the state maximized after.)
    ASSERT_NE(std::find(states.begin(), states.end(), Kind::Restored), states.end());
    ASSERT_EQ(states.back(), Kind::Maximized);
    // What the backend asked of openbox, openbox has done before a request made after it.
    Shell("wmctrl -i -r " + window + " -b add,above");
    ASSERT_TRUE(
        guitest::WaitUntil([&] { return property(id, "_NET_WM_STATE").find("ABOVE") != std::string::npos; }));
    XSync(spy, False);
    while (XPending(spy) > 0) {
        XEvent e;
        XNextEvent(spy, &e);
        if (e.type == ConfigureNotify) {
            EXPECT_EQ(e.xconfigure.width, 800) << "restored in between";
        }
    }
    XCloseDisplay(spy);
    EXPECT_NE(property(id, "_NET_WM_STATE").find("MAXIMIZED_HORZ"), std::string::npos);
}

TEST_F(SdlBackendTest, KeysArriveAsVirtualKeysAndTextAsCharacters) {
    ASSERT_NE(ShowWindow("Keys"), 0u);
    Drain();
    Shell("xdotool type --delay 20 'a@B'");
    auto text =
        OfKind(EventsUntil([n = 0](const InputEvent& e) mutable { return e.kind == Kind::Text && ++n == 3; }),
               Kind::Text);
    ASSERT_EQ(text.size(), 3u);
    EXPECT_STREQ(text[0].text, "a");
    EXPECT_STREQ(text[1].text, "@");
    EXPECT_STREQ(text[2].text, "B");

    struct Case {
        const char* keys;
        UINT vk;
        bool control, alt;
    } cases[] = {{"F3", VK_F3, false, false},
                 {"Return", VK_RETURN, false, false},
                 {"ctrl+c", 'C', true, false},
                 {"alt+n", 'N', false, true}};
    for (const Case& c : cases) {
        Shell(std::string("xdotool key ") + c.keys);
        auto downs = OfKind(
            EventsUntil([&](const InputEvent& e) { return e.kind == Kind::KeyDown && e.virtualKey == c.vk; }),
            Kind::KeyDown);
        ASSERT_FALSE(downs.empty()) << c.keys;
        EXPECT_EQ(downs.back().virtualKey, c.vk) << c.keys;
        EXPECT_EQ(downs.back().control, c.control) << c.keys;
        EXPECT_EQ(downs.back().alt, c.alt) << c.keys;
        EXPECT_EQ(downs.back().window, kWindow);
        Shell("xdotool key space");
        auto rest = EventsUntil([](const InputEvent& e) { return e.kind == Kind::Text; });
        // The window manager makes the characters of these keys from the key itself.
        EXPECT_EQ(OfKind(rest, Kind::Text).size(), 1u) << c.keys;
    }
}

TEST_F(SdlBackendTest, DisabledWindowGetsNoInputNorCloseRequest) {
    unsigned long id = ShowWindow("Modal");
    ASSERT_NE(id, 0u);
    Drain();

    backend_->TopLevelEnabled(kWindow, false);
    Shell("xdotool mousemove 150 120 click 1 type x");
    guitest::AskToClose(id);
    auto events = EventsUntil([](const InputEvent& e) { return e.kind == Kind::CloseRequest; });
    EXPECT_TRUE(OfKind(events, Kind::MouseDown).empty());
    EXPECT_TRUE(OfKind(events, Kind::Text).empty());
    EXPECT_TRUE(OfKind(events, Kind::CloseRequest).empty());

    backend_->TopLevelEnabled(kWindow, true);
    Shell("xdotool click 1");
    guitest::AskToClose(id);
    events = EventsUntilKind(Kind::CloseRequest);
    EXPECT_EQ(OfKind(events, Kind::MouseDown).size(), 1u);
    ASSERT_EQ(OfKind(events, Kind::CloseRequest).size(), 1u);
    EXPECT_EQ(OfKind(events, Kind::CloseRequest)[0].window, kWindow);
}

TEST_F(SdlBackendTest, IdleBackendSleepsUntilInputArrives) {
    ASSERT_NE(ShowWindow("Idle"), 0u);
    Drain();
    ASSERT_GE(backend_->EventFd(), 0);
    EXPECT_EQ(backend_->MsUntilFrame(), -1);
    pollfd p{backend_->EventFd(), POLLIN, 0};
    EXPECT_EQ(poll(&p, 1, 300), 0) << "nothing happens on an idle display";

    std::thread mover([] { Shell("xdotool mousemove 160 130"); });
    EXPECT_EQ(poll(&p, 1, 3000), 1);
    mover.join();
    EXPECT_FALSE(OfKind(EventsUntilKind(Kind::MouseMove), Kind::MouseMove).empty());
}

TEST_F(SdlBackendTest, SystemCursorsAreTheDisplaysOwn) {
    ASSERT_NE(ShowWindow("Cursor"), 0u);
    Shell("xdotool mousemove 200 150");
    auto show = [&](int id) {
        backend_->SetCursor(id);
        Drain();
        return guitest::CurrentCursor();
    };
    guitest::PointerCursor ibeam = show(32513), arrow = show(32512), wait = show(32514);
    EXPECT_EQ(ibeam.name, "xterm");
    EXPECT_EQ(arrow.name, "left_ptr");
    // The hourglass of a cursor theme is animated, and its frames have no name.
    EXPECT_NE(wait.name, arrow.name);
    EXPECT_NE(wait.name, ibeam.name);
    EXPECT_NE(wait.pixels, arrow.pixels);
}

TEST_F(SdlBackendTest, ClipboardKeepsTheProgramsLineEnds) {
    ASSERT_NE(ShowWindow("Clipboard"), 0u);
    // UTF-8 goes through unchanged; a byte outside a valid sequence comes back as its Latin-1
    // character in UTF-8.
    backend_->SetClipboardText("alice\r\nb\xC3\xA9r \xE2\x82\xAC\r\n");
    EXPECT_EQ(backend_->ClipboardText(), "alice\r\nb\xC3\xA9r \xE2\x82\xAC\r\n");
    backend_->SetClipboardText("b\xE9r");
    EXPECT_EQ(backend_->ClipboardText(), "b\xC3\xA9r");
}

}  // namespace
}  // namespace platform::backend
