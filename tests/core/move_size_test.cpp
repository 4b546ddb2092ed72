// Which edge of a sizing frame a point grabs.
#include "platform/core/move_size.h"

#include <gtest/gtest.h>

#include "platform/window.h"

namespace {

// The table takes points on both sides of each limit. Along the top, x = 17 is still corner and 18
// is not; on the right the corner starts at 200 - 18 = 182. A point 4 in from the edge is past the
// frame and gives HTBORDER.
TEST(MoveSize, SizingEdgesAndTheirCorners) {
    // A 200 × 100 window, frame 4, corners 18 along each side.
    struct Case {
        POINT p;
        int edge;
    } cases[] = {
        {{0, 50}, HTLEFT},          {{199, 50}, HTRIGHT},       {{100, 0}, HTTOP},
        {{100, 99}, HTBOTTOM},      {{0, 0}, HTTOPLEFT},        {{199, 0}, HTTOPRIGHT},
        {{0, 99}, HTBOTTOMLEFT},    {{199, 99}, HTBOTTOMRIGHT}, {{17, 0}, HTTOPLEFT},
        {{18, 0}, HTTOP},           {{3, 17}, HTTOPLEFT},       {{3, 18}, HTLEFT},
        {{182, 99}, HTBOTTOMRIGHT}, {{181, 99}, HTBOTTOM},      {{196, 82}, HTBOTTOMRIGHT},
        {{4, 50}, HTBORDER},        {{100, 4}, HTBORDER},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::wm::SizingEdgeAt(200, 100, 4, 18, c.p), c.edge) << c.p.x << "," << c.p.y;
}

}  // namespace
