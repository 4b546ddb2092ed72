// Kestrova under a real window manager (openbox on Xvfb): the desktop's maximize and minimize
// reach the program, the stored placement does not creep, dialogs are the desktop's dialogs, and
// every window carries the program's icon.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

#include "tests/gui/program_process.h"
#include "tests/gui/xvfb.h"
#include "tests/gui/xvfb_fixture.h"
#include "tests/support/temp_directory.h"

namespace {

using guitest::Geometry;
using guitest::Shell;
using guitest::WaitUntil;
using namespace std::chrono_literals;

constexpr int kScreenWidth = 1024, kScreenHeight = 768;
constexpr int kLoaded = 15000;  // the window manager and the program answer slowly under load

std::string Property(unsigned long window, const std::string& name) {
    return Shell("xprop -id " + std::to_string(window) + " " + name + " 2>/dev/null");
}

std::string ActiveWindow() {
    std::string line = Shell("xprop -root _NET_ACTIVE_WINDOW 2>/dev/null");
    return line.substr(line.find_last_of(' ') + 1);
}

// Mapped by the window manager, in the frame it placed: the window is where the user sees it.
bool Viewable(unsigned long window) {
    return Shell("xwininfo -id " + std::to_string(window) + " 2>/dev/null").find("IsViewable") !=
           std::string::npos;
}

std::string Hex(unsigned long id) {
    std::ostringstream out;
    out << "0x" << std::hex << id;
    return out.str();
}

class WindowManagerTest : public guitest::XvfbTest {
protected:
    WindowManagerTest() : XvfbTest(kScreenWidth, kScreenHeight) {}

    void SetUp() override {
        XvfbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        for (const char* tool : {"openbox", "wmctrl", "xprop"})
            if (Shell(std::string("command -v ") + tool).empty()) GTEST_SKIP() << tool << " is not installed";
        openbox_ = fork();
        if (openbox_ == 0) {
            execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
            _exit(127);
        }
        ASSERT_TRUE(guitest::WaitForWindowManager(15000)) << "openbox did not start";
    }

    void TearDown() override {
        program_.reset();
        if (openbox_ > 0) {
            kill(openbox_, SIGTERM);
            waitpid(openbox_, nullptr, 0);
        }
    }

    unsigned long Start(const std::vector<std::pair<std::string, std::string>>& environment = {}) {
        program_ = std::make_unique<guitest::ProgramProcess>(KESTROVA_PROGRAM, std::vector<std::string>{},
                                                             dir_.path(), environment);
        unsigned long id = guitest::WaitForWindow("Kestrova", 10000);
        // Framed, placed and mapped by the window manager (the extents alone do not tell: openbox
        // may set them before); 0 when that does not come.
        if (id == 0) return 0;
        bool framed = WaitUntil(
            [id] {
                return Property(id, "_NET_FRAME_EXTENTS").find('=') != std::string::npos && Viewable(id);
            },
            kLoaded);
        return framed ? id : 0;
    }

    // Closes the main window as the desktop's close button does; its exit code.
    int Close(unsigned long id) {
        guitest::AskToClose(id);
        return program_->WaitForExit(10000);
    }

    std::string Setting(const std::string& key) {
        std::string ini = testsupport::ReadFileBytes(dir_.File("kestrova/kestrova.ini"));
        std::size_t at = ini.find("\n" + key + "=");
        if (at == std::string::npos) return "";
        std::size_t start = at + key.size() + 2;
        return ini.substr(start, ini.find_first_of("\r\n", start) - start);
    }

    testsupport::TempDirectory dir_;
    std::unique_ptr<guitest::ProgramProcess> program_;
    pid_t openbox_ = -1;
};

TEST_F(WindowManagerTest, MaximizeFillsTheWindowAndNeitherItNorMinimizeMovesTheStoredPlacement) {
    unsigned long id = Start();
    ASSERT_NE(id, 0u);
    // Placed for good: the same geometry twice in a row.
    Geometry normal = guitest::WindowGeometry(id);
    ASSERT_TRUE(WaitUntil([&] {
        Geometry before = normal;
        normal = guitest::WindowGeometry(id);
        return normal.x == before.x && normal.y == before.y && normal.width == before.width &&
               normal.height == before.height;
    }));
    std::string window = std::to_string(id);

    Shell("wmctrl -i -r " + window + " -b add,maximized_vert,maximized_horz");
    ASSERT_TRUE(WaitUntil([&] { return guitest::WindowGeometry(id).width == kScreenWidth; }, kLoaded));
    Geometry maximized = guitest::WindowGeometry(id);
    EXPECT_GT(maximized.height, kScreenHeight - 60);
    // The pane and the status band follow the new size: white pane to the right edge, the grey
    // status band along the bottom of the screen, nothing black.
    ASSERT_TRUE(WaitUntil(
        [&] {
            guitest::Screenshot shot;
            return shot.At(kScreenWidth - 40, kScreenHeight / 2) == guitest::Rgb{255, 255, 255} &&
                   shot.At(kScreenWidth - 40, kScreenHeight - 4) == guitest::Rgb{192, 192, 192};
        },
        kLoaded))
        << "the window is not drawn at its maximized size";

    Shell("wmctrl -i -r " + window + " -b remove,maximized_vert,maximized_horz");
    ASSERT_TRUE(WaitUntil([&] { return guitest::WindowGeometry(id).width == normal.width; }, kLoaded));

    Shell("xdotool windowminimize " + window);
    ASSERT_TRUE(WaitUntil([&] { return Property(id, "_NET_WM_STATE").find("HIDDEN") != std::string::npos; },
                          kLoaded));
    Shell("wmctrl -i -a " + window);
    ASSERT_TRUE(WaitUntil([&] { return Property(id, "_NET_WM_STATE").find("HIDDEN") == std::string::npos; },
                          kLoaded));
    ASSERT_TRUE(WaitUntil(
        [&] {
            Geometry g = guitest::WindowGeometry(id);
            return g.x == normal.x && g.y == normal.y && g.width == normal.width && g.height == normal.height;
        },
        kLoaded))
        << "not back where it was";

    // Maximized again and closed so: the placement kept is the normal one.
    Shell("wmctrl -i -r " + window + " -b add,maximized_vert,maximized_horz");
    ASSERT_TRUE(WaitUntil([&] { return guitest::WindowGeometry(id).width == kScreenWidth; }, kLoaded));
    EXPECT_EQ(Close(id), 0);
    EXPECT_EQ(Setting("left"), "20");
    EXPECT_EQ(Setting("top"), "20");
    EXPECT_EQ(Setting("right"), "280");
    EXPECT_EQ(Setting("bottom"), "175");
}

// A second start raises the running window from its icon and gives it the focus, then ends.
TEST_F(WindowManagerTest, ASecondStartRestoresAndActivatesTheMinimizedWindow) {
    unsigned long id = Start();
    ASSERT_NE(id, 0u);
    std::string window = std::to_string(id);
    Shell("xdotool windowminimize " + window);
    ASSERT_TRUE(WaitUntil([&] { return Property(id, "_NET_WM_STATE").find("HIDDEN") != std::string::npos; },
                          kLoaded));
    guitest::ProgramProcess second(KESTROVA_PROGRAM, std::vector<std::string>{}, dir_.path());
    EXPECT_EQ(second.WaitForExit(10000), 0);
    ASSERT_TRUE(WaitUntil([&] { return Property(id, "_NET_WM_STATE").find("HIDDEN") == std::string::npos; },
                          kLoaded));
    EXPECT_TRUE(WaitUntil([&] { return ActiveWindow() == Hex(id); }, kLoaded)) << ActiveWindow();
    EXPECT_EQ(Close(id), 0);
}

TEST_F(WindowManagerTest, TenStartsAndClosesLeaveThePlacementWhereItWas) {
    for (int run = 0; run < 10; ++run) {
        unsigned long id = Start();
        ASSERT_NE(id, 0u) << run;
        ASSERT_EQ(Close(id), 0) << run;
        ASSERT_EQ(Setting("left"), "20") << "run " << run;
        ASSERT_EQ(Setting("top"), "20") << "run " << run;
    }
}

// At scale 2 the desktop gets the window at twice its size, maximizes it to the whole screen
// with the pane drawn to the edge, and the placement neither creeps nor changes from scale 1.
TEST_F(WindowManagerTest, AtScaleTwoTheWindowIsTwiceItsSizeMaximizesAndKeepsItsPlacement) {
    unsigned long id = Start({{"KESTROVA_SCALE", "1"}});
    ASSERT_NE(id, 0u);
    Geometry one = guitest::WindowGeometry(id);
    ASSERT_EQ(Close(id), 0);
    for (int run = 0; run < 2; ++run) {
        id = Start({{"KESTROVA_SCALE", "2"}});
        ASSERT_NE(id, 0u) << run;
        Geometry two = guitest::WindowGeometry(id);
        EXPECT_EQ(two.width, 2 * one.width) << run;
        EXPECT_EQ(two.height, 2 * one.height) << run;
        if (run == 0) {
            Shell("wmctrl -i -r " + std::to_string(id) + " -b add,maximized_vert,maximized_horz");
            ASSERT_TRUE(WaitUntil(
                [&] {
                    guitest::Screenshot shot;
                    return guitest::WindowGeometry(id).width == kScreenWidth &&
                           shot.At(kScreenWidth - 40, kScreenHeight / 2) == guitest::Rgb{255, 255, 255} &&
                           shot.At(kScreenWidth - 40, kScreenHeight - 2) == guitest::Rgb{192, 192, 192};
                },
                kLoaded))
                << "not drawn at its maximized size";
            Shell("wmctrl -i -r " + std::to_string(id) + " -b remove,maximized_vert,maximized_horz");
            ASSERT_TRUE(WaitUntil([&] { return guitest::WindowGeometry(id).width == two.width; }, kLoaded));
        }
        ASSERT_EQ(Close(id), 0) << run;
        EXPECT_EQ(Setting("left"), "20") << run;
        EXPECT_EQ(Setting("top"), "20") << run;
        EXPECT_EQ(Setting("right"), "280") << run;
        EXPECT_EQ(Setting("bottom"), "175") << run;
    }
}

TEST_F(WindowManagerTest, DialogsAreTransientDialogsAndTakeBackTheActivationAndTheKeys) {
    unsigned long id = Start();
    ASSERT_NE(id, 0u);
    std::string window = std::to_string(id);
    Shell("xdotool windowactivate --sync " + window);
    ASSERT_TRUE(guitest::OpenMenuByKeys("alt+h"));
    Shell("xdotool key a");
    unsigned long about = guitest::WaitForWindow("About Kestrova", 5000);
    ASSERT_NE(about, 0u);
    ASSERT_TRUE(
        WaitUntil([&] { return Property(about, "_NET_FRAME_EXTENTS").find('=') != std::string::npos; }));
    EXPECT_NE(Property(about, "WM_TRANSIENT_FOR").find(Hex(id)), std::string::npos);
    EXPECT_NE(Property(about, "_NET_WM_WINDOW_TYPE").find("_NET_WM_WINDOW_TYPE_DIALOG"), std::string::npos);
    // Motif's hints: no minimize or maximize among the functions (0x24: move, close) nor the
    // decorations (0x1a: border, title, menu).
    EXPECT_NE(Property(about, "_MOTIF_WM_HINTS").find("= 0x3, 0x24, 0x1a"), std::string::npos)
        << Property(about, "_MOTIF_WM_HINTS");
    ASSERT_TRUE(WaitUntil([&] { return ActiveWindow() == Hex(about); }));

    // A click on the disabled main window: the activation goes back to the dialog, and the key
    // typed next reaches it (Enter is its Ok).
    Geometry g = guitest::WindowGeometry(id);
    Shell("xdotool mousemove " + std::to_string(g.x + 30) + " " + std::to_string(g.y + g.height - 30) +
          " click 1");
    ASSERT_TRUE(WaitUntil([&] { return ActiveWindow() == Hex(about); })) << ActiveWindow();
    Shell("xdotool key Return");
    EXPECT_TRUE(WaitUntil([] { return guitest::FindWindowNow("About Kestrova") == 0; }))
        << "the key was lost";
    EXPECT_EQ(Close(id), 0);
}

TEST_F(WindowManagerTest, EveryTopLevelWindowCarriesTheProgramIconInSeveralSizes) {
    unsigned long id = Start();
    ASSERT_NE(id, 0u);
    Shell("xdotool windowactivate --sync " + std::to_string(id));
    ASSERT_TRUE(guitest::OpenMenuByKeys("alt+h"));
    Shell("xdotool key a");
    unsigned long about = guitest::WaitForWindow("About Kestrova", 5000);
    ASSERT_NE(about, 0u);
    for (unsigned long w : {id, about}) {
        std::string icon = Property(w, "_NET_WM_ICON");
        for (const char* size : {"Icon (32 x 32)", "Icon (64 x 64)", "Icon (128 x 128)"})
            EXPECT_NE(icon.find(size), std::string::npos) << Hex(w) << " " << size;
    }
    Shell("xdotool key Return");
    EXPECT_EQ(Close(id), 0);
}

}  // namespace
