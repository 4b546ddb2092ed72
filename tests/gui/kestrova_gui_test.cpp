// Kestrova on a real X server (Xvfb): its main window and dialogs over the sdl backend, driven
// with xdotool against a loopback Finger server. With KESTROVA_SCREENSHOTS naming a directory,
// the main window, Finger and WhoIs dialogs are saved there as PNG files.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <memory>
#include <thread>

#include "tests/gui/program_process.h"
#include "tests/gui/xvfb.h"
#include "tests/gui/xvfb_fixture.h"
#include "tests/support/scripted_server.h"
#include "tests/support/temp_directory.h"

namespace {

using guitest::Geometry;
using guitest::Rgb;
using guitest::Shell;
using guitest::WindowGeometry;
using testsupport::ConnectionScript;
using testsupport::ScriptedServer;
using namespace std::chrono_literals;

constexpr Rgb kToolbarGrey{192, 192, 192};
constexpr Rgb kWhite{255, 255, 255};

void Click(int x, int y) {
    Shell("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1");
}

// Opens a menu of the menu bar by its keys, then chooses an item by its letter once the menu is
// on the screen; returns once the menu is gone again.
void ChooseFromMenu(const std::string& menuKeys, const std::string& itemKey) {
    int before = guitest::VisibleWindowCount();
    ASSERT_TRUE(guitest::OpenMenuByKeys(menuKeys)) << menuKeys;
    Shell("xdotool key " + itemKey);
    ASSERT_TRUE(guitest::WaitUntil([&] { return guitest::VisibleWindowCount() <= before; })) << itemKey;
}

// Gone within the timeout.
bool WaitUntilGone(const std::string& title, int timeoutMs) {
    return guitest::WaitUntil([&] { return guitest::FindWindowNow(title) == 0; }, timeoutMs);
}

// The pointer's cursor once `wanted` holds of its name (the display follows a move or a change of
// the program's cursor a moment later); the last name seen when it does not within the timeout.
template <class Wanted>
std::string CursorOnce(Wanted wanted, int timeoutMs) {
    std::string name;
    guitest::WaitUntil(
        [&] {
            name = guitest::CurrentCursor().name;
            return wanted(name);
        },
        timeoutMs);
    return name;
}

class KestrovaGuiTest : public guitest::XvfbTest {
protected:
    KestrovaGuiTest() : XvfbTest(1024, 768) {}

    // Starts Kestrova with Finger and WhoIs pointed at `port`; the main window's id, or 0.
    unsigned long Start(std::uint16_t port,
                        std::vector<std::pair<std::string, std::string>> environment = {}) {
        environment.emplace_back("KESTROVA_SERVICES", testsupport::WriteServicesFile(dir_, port, port));
        program_ = std::make_unique<guitest::ProgramProcess>(KESTROVA_PROGRAM, std::vector<std::string>{},
                                                             dir_.path(), environment);
        unsigned long id = guitest::WaitForWindow("Kestrova", 10000);
        if (id == 0) return 0;
        main_ = WindowGeometry(id);
        // Below the caption (the platform's, or none when the desktop draws it) the white menu bar
        // spans the client area's width; the toolbar band is the first grey row below it. Looked
        // for until the window shows them: the first frame may come a moment after the mapping.
        guitest::WaitUntil([this] { return FindClientOrigin(); }, 5000);
        return id;
    }

    bool FindClientOrigin() {
        clientTop_ = clientLeft_ = -1;
        guitest::Screenshot shot;
        int x = main_.x + main_.width * 3 / 4, menuRow = -1;
        for (int y = main_.y; y < main_.y + 80 && clientTop_ < 0; ++y) {
            if (menuRow < 0 && shot.At(x, y) == kWhite) menuRow = y;
            if (menuRow >= 0 && shot.At(x, y) == kToolbarGrey) clientTop_ = y;
        }
        for (int left = main_.x; menuRow >= 0 && left < x && clientLeft_ < 0; ++left)
            if (shot.At(left, menuRow + 1) == kWhite) clientLeft_ = left;
        return clientTop_ >= 0 && clientLeft_ >= 0;
    }

    // A toolbar button's centre on the screen (0 Finger … 4 Cancel; border 1, buttons 60 wide).
    int ButtonX(int index) const { return clientLeft_ + 8 + 64 * index + 30; }
    int ButtonY() const { return clientTop_ + 10; }

    testsupport::TempDirectory dir_;
    std::unique_ptr<guitest::ProgramProcess> program_;
    Geometry main_;
    int clientTop_ = -1, clientLeft_ = -1;
};

TEST_F(KestrovaGuiTest, MainWindowShowsTheToolbarAndItsButtonsOpenTheirDialogs) {
    ScriptedServer server(ConnectionScript().ReadLine().Send("unused\r\n"));
    ASSERT_NE(Start(server.port()), 0u) << "no window titled Kestrova";
    ASSERT_GT(clientTop_, main_.y) << "no toolbar band below the menu bar";
    ASSERT_GE(clientLeft_, main_.x);
    guitest::SaveForDocs("main-window.png", main_);

    guitest::Screenshot shot;
    for (int i = 0; i < 5; ++i) {
        int left = clientLeft_ + 8 + 64 * i;
        EXPECT_EQ(shot.At(left - 2, ButtonY()), kToolbarGrey) << "band before button " << i;
        EXPECT_NE(shot.At(left, ButtonY()), kToolbarGrey) << "the outline of button " << i;
        EXPECT_NE(shot.At(left + 59, ButtonY()), kToolbarGrey) << "the outline of button " << i;
    }

    // From left to right: Finger, WhoIs, AddBk open their dialogs; Clear and Cancel start grey.
    struct Case {
        int button;
        const char* dialog;
        const char* screenshot;
    } cases[] = {{0, "Finger", "finger-dialog.png"},
                 {1, "WhoIs Query", "whois-dialog.png"},
                 {2, "Finger Address Book", nullptr}};
    for (const Case& c : cases) {
        Click(ButtonX(c.button), ButtonY());
        unsigned long dialog = guitest::WaitForWindow(c.dialog, 5000);
        ASSERT_NE(dialog, 0u) << c.dialog;
        if (c.screenshot) {
            std::this_thread::sleep_for(200ms);
            guitest::SaveForDocs(c.screenshot, WindowGeometry(dialog));
        }
        Shell("xdotool key Escape");
        EXPECT_TRUE(WaitUntilGone(c.dialog, 5000)) << c.dialog;
    }
    for (int disabled : {3, 4}) Click(ButtonX(disabled), ButtonY());
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(program_->WaitForExit(0), -1) << "still running";
    EXPECT_NE(guitest::FindWindowNow("Kestrova"), 0u) << "the title is unchanged";
}

TEST_F(KestrovaGuiTest, FingerQueryShowsTheWaitCursorThenTheReplyInThePane) {
    const std::string reply = "Login: alice\r\nName: Alice Liddell\r\n";
    // The reply is held until the busy cursor has been seen.
    ScriptedServer server(ConnectionScript().ReadLine().WaitForRelease().Send(reply));
    unsigned long id = Start(server.port());
    ASSERT_NE(id, 0u);
    int paneX = main_.x + main_.width / 2, paneY = clientTop_ + 60;
    Shell("xdotool mousemove " + std::to_string(paneX) + " " + std::to_string(paneY));
    // Over the pane, an edit control: the I-beam.
    std::string idleCursor = CursorOnce([](const std::string& name) { return name == "xterm"; }, 5000);
    EXPECT_EQ(idleCursor, "xterm");

    // F3 while the pane commands are grey: no Find dialog. The program takes the click that
    // follows after the key, so once the click's dialog is up the key has had its effect.
    Shell("xdotool key F3");
    Click(ButtonX(0), ButtonY());
    ASSERT_NE(guitest::WaitForWindow("Finger", 5000), 0u);
    EXPECT_EQ(guitest::FindWindowNow("Find"), 0u);
    Shell("xdotool type --delay 20 'alice@127.0.0.1'");
    Shell("xdotool key Return");
    ASSERT_TRUE(server.WaitForConnections(1, 5000ms));
    EXPECT_TRUE(WaitUntilGone("Finger", 5000));

    // Busy: the hourglass over the whole main window, the pane included.
    Shell("xdotool mousemove " + std::to_string(paneX + 5) + " " + std::to_string(paneY + 5));
    // The arrow of the dialog just closed may show first; the hourglass stays while the reply is held.
    std::string busy =
        CursorOnce([&](const std::string& name) { return name != idleCursor && name != "left_ptr"; }, 5000);
    EXPECT_NE(busy, "left_ptr");
    EXPECT_NE(busy, "xterm");
    EXPECT_NE(busy, idleCursor);
    server.Release();

    ASSERT_NE(guitest::WaitForWindow("Kestrova (Finger - 127.0.0.1)", 10000), 0u);
    EXPECT_EQ(server.requests().at(0), "alice\r\n");
    Shell("xdotool mousemove " + std::to_string(paneX) + " " + std::to_string(paneY));
    EXPECT_EQ(CursorOnce([&](const std::string& name) { return name == idleCursor; }, 5000), idleCursor)
        << "the hourglass went with the query";

    // The pane's text, through Select All and Copy to the desktop's clipboard.
    ChooseFromMenu("alt+e", "a");
    Shell("xdotool key ctrl+c");
    EXPECT_EQ(guitest::DesktopClipboard(3000), "Login: alice\nName: Alice Liddell\n");

    // With a reply in the pane, F3 opens the Find dialog.
    Shell("xdotool key F3");
    EXPECT_NE(guitest::WaitForWindow("Find", 5000), 0u);

    // The fourth button, grey until now, is Clear: the pane empties and the title goes back.
    Click(ButtonX(3), ButtonY());
    EXPECT_NE(guitest::WaitForWindow("Kestrova", 5000), 0u);
}

// As the README's run command starts it: no backend named, a display reachable.
TEST_F(KestrovaGuiTest, WithoutABackendNamedADisplayGetsTheRealWindow) {
    ScriptedServer server(ConnectionScript().ReadLine().Send("unused\r\n"));
    ASSERT_NE(Start(server.port(), {{"KESTROVA_BACKEND", ""}, {"SDL_VIDEODRIVER", ""}}), 0u)
        << "no window titled Kestrova on the display";
    EXPECT_GT(clientTop_, main_.y) << "the toolbar band is drawn";
}

TEST_F(KestrovaGuiTest, ExitFromTheFileMenuEndsWithCodeZero) {
    ScriptedServer server(ConnectionScript().ReadLine().Send("unused\r\n"));
    ASSERT_NE(Start(server.port()), 0u);
    ChooseFromMenu("alt+f", "x");
    EXPECT_EQ(program_->WaitForExit(10000), 0);
    EXPECT_EQ(guitest::FindWindowNow("Kestrova"), 0u);
}

}  // namespace
