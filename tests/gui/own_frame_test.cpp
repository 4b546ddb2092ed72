// Kestrova on an X server without a window manager: the platform's own frame works as Windows'
// does. The caption moves the window, a border sizes it, the minimize button makes it an icon
// (a double click brings it back), and the system-menu box and Alt+Space open the system menu,
// whose Move takes the arrow keys.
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

bool Same(const Geometry& a, const Geometry& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

std::string At(int x, int y) {
    return std::to_string(x) + " " + std::to_string(y);
}

class OwnFrameTest : public guitest::XvfbTest {
protected:
    OwnFrameTest() : XvfbTest(1024, 768) {}

    unsigned long Start(const std::vector<std::pair<std::string, std::string>>& environment = {}) {
        program_ = std::make_unique<guitest::ProgramProcess>(KESTROVA_PROGRAM, std::vector<std::string>{},
                                                             dir_.path(), environment);
        unsigned long id = guitest::WaitForWindow("Kestrova", 10000);
        // Found by its name it may not be on the screen yet, and a click would miss it.
        if (id != 0 && !guitest::WaitUntilDrawn(id)) return 0;
        return id;
    }

    testsupport::TempDirectory dir_;
    std::unique_ptr<guitest::ProgramProcess> program_;
};

TEST_F(OwnFrameTest, CaptionMovesBorderSizesMinimizeMakesAnIconAndADoubleClickRestores) {
    unsigned long id = Start();
    ASSERT_NE(id, 0u);
    Geometry g = guitest::WindowGeometry(id);
    // Grab the caption and drag in steps, as a hand does.
    Shell("xdotool mousemove " + At(g.x + 200, g.y + 10) + " mousedown 1");
    for (int step = 0; step < 5; ++step) Shell("xdotool mousemove_relative 10 6");
    Shell("xdotool mouseup 1");
    Geometry moved{g.x + 50, g.y + 30, g.width, g.height};
    ASSERT_TRUE(WaitUntil([&] { return Same(guitest::WindowGeometry(id), moved); }))
        << guitest::WindowGeometry(id).x << "," << guitest::WindowGeometry(id).y;

    // The bottom right corner of the sizing border.
    Shell("xdotool mousemove " + At(moved.x + moved.width - 2, moved.y + moved.height - 2) + " mousedown 1");
    Shell("xdotool mousemove_relative 40 30");
    Geometry following{moved.x, moved.y, moved.width + 40, moved.height + 30};
    ASSERT_TRUE(WaitUntil([&] { return Same(guitest::WindowGeometry(id), following); }));
    Shell("xdotool mousemove_relative 10 10 mouseup 1");
    Geometry sized{moved.x, moved.y, moved.width + 50, moved.height + 40};
    ASSERT_TRUE(WaitUntil([&] { return Same(guitest::WindowGeometry(id), sized); }))
        << guitest::WindowGeometry(id).width << "x" << guitest::WindowGeometry(id).height;

    // The minimize button, left of the maximize button at the caption's right end.
    Shell("xdotool mousemove " + At(sized.x + sized.width - 30, sized.y + 10) + " click 1");
    ASSERT_TRUE(WaitUntil([&] { return guitest::WindowGeometry(id).width == 32; }));
    Geometry icon = guitest::WindowGeometry(id);
    EXPECT_EQ(icon.height, 32);
    EXPECT_GT(icon.y, 600);  // at the bottom of the screen
    Shell("xdotool mousemove " + At(icon.x + 16, icon.y + 16) + " click --repeat 2 --delay 80 1");
    EXPECT_TRUE(WaitUntil([&] { return Same(guitest::WindowGeometry(id), sized); }))
        << guitest::WindowGeometry(id).width << "x" << guitest::WindowGeometry(id).height;
}

TEST_F(OwnFrameTest, SystemMenuOpensFromItsBoxAndAltSpaceAndItsMoveTakesTheArrows) {
    unsigned long id = Start();
    ASSERT_NE(id, 0u);
    Geometry g = guitest::WindowGeometry(id);
    int alone = guitest::VisibleWindowCount();

    Shell("xdotool mousemove " + At(g.x + 10, g.y + 10) + " click 1");
    ASSERT_TRUE(WaitUntil([&] { return guitest::VisibleWindowCount() == alone + 1; }))
        << "no system menu from its box";
    Shell("xdotool key Escape");
    ASSERT_TRUE(WaitUntil([&] { return guitest::VisibleWindowCount() == alone; }));

    // Alt+Space, then Move (its underlined letter), three steps right and one down, Enter.
    Shell("xdotool key --window " + std::to_string(id) + " alt+space");
    ASSERT_TRUE(WaitUntil([&] { return guitest::VisibleWindowCount() == alone + 1; }))
        << "no system menu from Alt+Space";
    Shell("xdotool key m");
    ASSERT_TRUE(WaitUntil([&] { return guitest::VisibleWindowCount() == alone; }));
    Shell("xdotool key Right Right Right Down Return");
    Geometry moved{g.x + 24, g.y + 8, g.width, g.height};
    EXPECT_TRUE(WaitUntil([&] { return Same(guitest::WindowGeometry(id), moved); }))
        << guitest::WindowGeometry(id).x << "," << guitest::WindowGeometry(id).y;
}

// Every motion of a drag takes the window along, not only the first and the release: once the
// window has followed the pointer, the pointer stands where it stood within the window. At scale
// 2 the steps are device pixels, five logical ones each.
class OwnFrameDragTest : public OwnFrameTest, public testing::WithParamInterface<int> {};

TEST_P(OwnFrameDragTest, EachStepOfACaptionOrLeftBorderDragMovesTheWindowWithThePointer) {
    unsigned long id = Start({{"KESTROVA_SCALE", std::to_string(GetParam())}, {"GDK_SCALE", ""}});
    ASSERT_NE(id, 0u);
    Geometry g = guitest::WindowGeometry(id);
    // Four steps of the pointer with the button held, the window looked at after each; the
    // button is let go either way.
    auto steps = [&](const std::string& step, auto expected) {
        bool followed = true;
        for (int n = 1; n <= 4 && followed; ++n) {
            Shell("xdotool mousemove_relative -- " + step);
            Geometry want = expected(n);
            followed = WaitUntil([&] { return Same(guitest::WindowGeometry(id), want); });
            Geometry now = guitest::WindowGeometry(id);
            EXPECT_TRUE(followed) << "step " << n << ": " << now.x << "," << now.y << " " << now.width << "x"
                                  << now.height;
        }
        Shell("xdotool mouseup 1");
        return followed;
    };

    Shell("xdotool mousemove " + At(g.x + 200, g.y + 10) + " mousedown 1");
    ASSERT_TRUE(steps("10 6", [&](int n) { return Geometry{g.x + 10 * n, g.y + 6 * n, g.width, g.height}; }));
    Geometry moved{g.x + 40, g.y + 24, g.width, g.height};
    ASSERT_TRUE(WaitUntil([&] { return Same(guitest::WindowGeometry(id), moved); }));

    // The left border: the window's origin moves under the pointer as well.
    Shell("xdotool mousemove " + At(moved.x + 1, moved.y + moved.height / 2) + " mousedown 1");
    ASSERT_TRUE(steps("-10 0", [&](int n) {
        return Geometry{moved.x - 10 * n, moved.y, moved.width + 10 * n, moved.height};
    }));
    Geometry sized{moved.x - 40, moved.y, moved.width + 40, moved.height};
    EXPECT_TRUE(WaitUntil([&] { return Same(guitest::WindowGeometry(id), sized); }));
}

INSTANTIATE_TEST_SUITE_P(Scales, OwnFrameDragTest, testing::Values(1, 2),
                         [](const testing::TestParamInfo<int>& info) {
                             return "Scale" + std::to_string(info.param);
                         });

}  // namespace
