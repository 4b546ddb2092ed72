// Kestrova on a high-density display (no window manager): whichever setting asks for scale 2,
// the window is twice its size on the screen while its placement stays logical, and clicks on
// the caption, the sizing border, the system-menu box and the controls land where they are drawn. With
// KESTROVA_SCREENSHOTS naming a directory, the main window at scale 2 is saved there.
#include <gtest/gtest.h>

#include <memory>
#include <string>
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

using Environment = std::vector<std::pair<std::string, std::string>>;

std::string At(int x, int y) {
    return std::to_string(x) + " " + std::to_string(y);
}

int VisibleWindows() {
    return std::stoi(Shell("xdotool search --onlyvisible --name '' 2>/dev/null | wc -l"));
}

class ScaleTest : public guitest::XvfbTest {
protected:
    ScaleTest() : XvfbTest(1600, 1000) {}

    void SetUp() override {
        XvfbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        if (Shell("command -v xprop").empty()) GTEST_SKIP() << "xprop is not installed";
    }
    void TearDown() override { Shell("xprop -root -remove RESOURCE_MANAGER 2>/dev/null"); }

    // Kestrova's main window, drawn, with only `environment` telling a scale.
    unsigned long Start(const testsupport::TempDirectory& dir, const Environment& asked) {
        Environment environment{{"KESTROVA_SCALE", ""}, {"GDK_SCALE", ""}};
        environment.insert(environment.end(), asked.begin(), asked.end());
        program_ = std::make_unique<guitest::ProgramProcess>(KESTROVA_PROGRAM, std::vector<std::string>{},
                                                             dir.path(), environment);
        unsigned long id = guitest::WaitForWindow("Kestrova", 10000);
        // Drawn: the caption's blue is on the screen.
        if (id != 0)
            WaitUntil([id] {
                Geometry g = guitest::WindowGeometry(id);
                return guitest::ScreenPixel(g.x + g.width / 2, g.y + 8) == guitest::Rgb{0, 0, 128};
            });
        return id;
    }

    int Close(unsigned long id) {
        guitest::AskToClose(id);
        return program_->WaitForExit(10000);
    }

    std::unique_ptr<guitest::ProgramProcess> program_;
};

TEST_F(ScaleTest, EachSettingThatAsksForTwoDoublesTheWindowAndThePlacementStaysLogical) {
    struct Case {
        const char* what;
        Environment environment;
        const char* resources;  // the X server's, "" for none
        int scale;
    };
    const Case cases[] = {
        {"KESTROVA_SCALE", {{"KESTROVA_SCALE", "2"}}, "", 2},
        {"GDK_SCALE", {{"GDK_SCALE", "2"}}, "", 2},
        {"Xft.dpi", {}, "Xft.antialias:\t1\nXft.dpi:\t192\n", 2},
        {"KESTROVA_SCALE over Xft.dpi", {{"KESTROVA_SCALE", "1"}}, "Xft.dpi:\t192\n", 1},
        {"nothing", {}, "", 1},
    };
    for (const Case& c : cases) {
        if (*c.resources)
            Shell(std::string("xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER '") + c.resources +
                  "'");
        else
            Shell("xprop -root -remove RESOURCE_MANAGER 2>/dev/null");
        testsupport::TempDirectory dir;
        unsigned long id = Start(dir, c.environment);
        ASSERT_NE(id, 0u) << c.what;
        Geometry g = guitest::WindowGeometry(id);
        EXPECT_EQ(g.x, 40 * c.scale) << c.what;
        EXPECT_EQ(g.y, 40 * c.scale) << c.what;
        EXPECT_EQ(g.width, 560 * c.scale) << c.what;
        EXPECT_EQ(g.height, 350 * c.scale) << c.what;
        ASSERT_EQ(Close(id), 0) << c.what;
        std::string ini = testsupport::ReadFileBytes(dir.File("kestrova/kestrova.ini"));
        EXPECT_NE(ini.find("left=20\ntop=20\nright=280\nbottom=175\n"), std::string::npos) << c.what << ini;
    }
}

TEST_F(ScaleTest, AtTwoTheToolbarTheCaptionTheBorderAndTheSystemMenuBoxTakeClicksWhereTheyAreDrawn) {
    testsupport::TempDirectory dir;
    unsigned long id = Start(dir, {{"KESTROVA_SCALE", "2"}});
    ASSERT_NE(id, 0u);
    Geometry g = guitest::WindowGeometry(id);
    guitest::SaveForDocs("main-window-2x.png", g);

    // The Finger button: logical (40, 53) of the window, (80, 106) on the screen.
    Shell("xdotool mousemove " + At(g.x + 80, g.y + 106) + " click 1");
    unsigned long finger = guitest::WaitForWindow("Finger", 10000);
    ASSERT_NE(finger, 0u) << "the click missed the Finger button";
    EXPECT_EQ(guitest::WindowGeometry(finger).width % 2, 0);
    Shell("xdotool key Escape");
    ASSERT_TRUE(WaitUntil([] { return guitest::FindWindowNow("Finger") == 0; }));

    // The caption, dragged by 100 × 60 device pixels: 50 × 30 logical ones.
    Shell("xdotool mousemove " + At(g.x + 400, g.y + 24) + " mousedown 1");
    for (int step = 0; step < 5; ++step) Shell("xdotool mousemove_relative 20 12");
    Shell("xdotool mouseup 1");
    ASSERT_TRUE(WaitUntil([&] {
        Geometry now = guitest::WindowGeometry(id);
        return now.x == g.x + 100 && now.y == g.y + 60;
    })) << guitest::WindowGeometry(id).x
        << "," << guitest::WindowGeometry(id).y;

    // The bottom right corner of the sizing border, dragged by 80 × 60 device pixels.
    Geometry moved = guitest::WindowGeometry(id);
    Shell("xdotool mousemove " + At(moved.x + moved.width - 3, moved.y + moved.height - 3) + " mousedown 1");
    Shell("xdotool mousemove_relative 40 30");
    Shell("xdotool mousemove_relative 40 30 mouseup 1");
    ASSERT_TRUE(WaitUntil([&] {
        Geometry now = guitest::WindowGeometry(id);
        return now.width == moved.width + 80 && now.height == moved.height + 60;
    })) << guitest::WindowGeometry(id).width
        << "x" << guitest::WindowGeometry(id).height;

    int alone = VisibleWindows();
    Shell("xdotool mousemove " + At(g.x + 100 + 20, g.y + 60 + 20) + " click 1");
    ASSERT_TRUE(WaitUntil([&] { return VisibleWindows() == alone + 1; })) << "no system menu from its box";
    Shell("xdotool key Escape");
    ASSERT_TRUE(WaitUntil([&] { return VisibleWindows() == alone; }));
    ASSERT_EQ(Close(id), 0);
    std::string ini = testsupport::ReadFileBytes(dir.File("kestrova/kestrova.ini"));
    EXPECT_NE(ini.find("left=45\ntop=35\nright=300\nbottom=190\n"), std::string::npos) << ini;
}

}  // namespace
