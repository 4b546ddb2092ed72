// Invalidation and WM_PAINT order, and the draw targets the GDI draws through.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include "platform/gdi.h"
#include "platform/internal/draw_target.h"
#include "platform/snapshot.h"
#include "tests/core/recorder.h"
#include "tests/core/virtual_clock_fixture.h"

using namespace coretest;

namespace {

class Painting : public VirtualClockTest {
protected:
    // The windows that got WM_PAINT, in order and with repeats kept, so a window painted twice
    // fails a comparison with the expected list.
    std::vector<HWND> Painted() {
        std::vector<HWND> out;
        for (auto& [hwnd, message] : Only({WM_PAINT})) out.push_back(hwnd);
        return out;
    }
};

TEST_F(Painting, ParentPaintsBeforeItsChildrenAndEachOnce) {
    HWND top = MakeTopLevel("Paint", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND band = MakeChild(top, 1, {0, 0, 100, 30});
    HWND pane = MakeChild(top, 2, {0, 30, 100, 100});
    HWND inner = MakeChild(pane, 3, {5, 5, 20, 20});
    Drain();
    Log().clear();
    // Only the top window is invalidated; the children and the grandchild must be reached through
    // it.
    InvalidateRect(top, nullptr, TRUE);
    Drain();
    EXPECT_EQ(Painted(), (std::vector<HWND>{top, band, pane, inner}));
}

TEST_F(Painting, InvalidatingAPartReachesOnlyTheChildrenItCovers) {
    HWND top = MakeTopLevel("Paint", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND left = MakeChild(top, 1, {0, 0, 50, 30});
    MakeChild(top, 2, {60, 0, 100, 30});
    Drain();
    Log().clear();
    // Lies wholly inside the first child, which ends at x = 50, and clear of the second, which
    // starts at 60.
    RECT part{10, 10, 20, 20};
    InvalidateRect(top, &part, FALSE);
    Drain();
    EXPECT_EQ(Painted(), (std::vector<HWND>{top, left}));
}

TEST_F(Painting, ANewTitleRedrawsTheFrameButNotTheClient) {
    HWND top = MakeTopLevel("Paint", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    MakeChild(top, 1, {0, 0, 50, 30});
    Drain();
    Log().clear();
    SetWindowText(top, "Kestrova (Finger - host)");
    Drain();
    EXPECT_TRUE(Painted().empty());
    EXPECT_EQ(Only({WM_NCPAINT}), (std::vector<std::pair<HWND, UINT>>{{top, WM_NCPAINT}}));
}

// A count in the title changes with every block of a reply, and every block repaints part of the
// client: the frame is drawn once, when the program is idle, with the last title; the same title
// set again draws nothing.
TEST_F(Painting, TitlesChangedBetweenPaintsDrawTheFrameOnceWhenIdleAndAnUnchangedOneNever) {
    HWND top = MakeTopLevel("Paint", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    Drain();
    Log().clear();
    RECT band{0, 0, 50, 10};
    for (const char* title : {"Finger - Received 1600 bytes.", "Finger - Received 3200 bytes."}) {
        SetWindowText(top, title);
        InvalidateRect(top, &band, TRUE);
        // Paints the band at once, without the loop, while the frame stays due until Drain.
        UpdateWindow(top);
    }
    EXPECT_EQ(Only({WM_PAINT}).size(), 2u);
    EXPECT_TRUE(Only({WM_NCPAINT}).empty());
    Drain();
    EXPECT_EQ(Only({WM_NCPAINT}), (std::vector<std::pair<HWND, UINT>>{{top, WM_NCPAINT}}));
    Log().clear();
    SetWindowText(top, "Finger - Received 3200 bytes.");
    Drain();
    EXPECT_TRUE(Only({WM_NCPAINT}).empty());
    char shown[64] = {};
    GetWindowText(top, shown, sizeof shown);
    EXPECT_STREQ(shown, "Finger - Received 3200 bytes.");
    // A snapshot taken before the program is idle shows the new title.
    SetWindowText(top, "Kestrova (Finger - host)");
    // A writable array, because mkstemp puts the real name in place of the X's. The descriptor is
    // closed at once, since the snapshot is given the path.
    char path[] = "/tmp/painting-title-XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    ASSERT_TRUE(platform::SnapshotWindow(top, path));
    unlink(path);
    EXPECT_EQ(Only({WM_NCPAINT}), (std::vector<std::pair<HWND, UINT>>{{top, WM_NCPAINT}}));
}

TEST_F(Painting, HiddenWindowsAreNotPaintedUntilShown) {
    HWND top = MakeTopLevel("Paint", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    // The last argument is the style: 0 leaves out WS_VISIBLE, so the child starts hidden.
    HWND child = MakeChild(top, 1, {0, 0, 50, 30}, 0);
    Drain();
    Log().clear();
    InvalidateRect(child, nullptr, TRUE);
    Drain();
    EXPECT_TRUE(Painted().empty());
    ShowWindow(child, SW_SHOW);
    Drain();
    EXPECT_EQ(Painted(), (std::vector<HWND>{child}));
}

TEST_F(Painting, BeginPaintErasesOnceAndValidates) {
    HWND top = MakeTopLevel("Paint", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    Drain();
    RECT part{3, 4, 30, 40};
    InvalidateRect(top, &part, TRUE);
    RECT update;
    // With FALSE the call only asks for the rectangle and sends no erase, so the single
    // WM_ERASEBKGND counted below comes from BeginPaint.
    EXPECT_TRUE(GetUpdateRect(top, &update, FALSE));
    EXPECT_EQ(update.left, 3);
    EXPECT_EQ(update.bottom, 40);
    Log().clear();
    PAINTSTRUCT ps;
    BeginPaint(top, &ps);
    EndPaint(top, &ps);
    EXPECT_EQ(ps.rcPaint.top, 4);
    EXPECT_EQ(ps.rcPaint.right, 30);
    // BeginPaint has made the window valid, so nothing is left to update and the Drain below
    // paints nothing.
    EXPECT_FALSE(GetUpdateRect(top, &update, FALSE));
    EXPECT_EQ(Only({WM_ERASEBKGND}).size(), 1u);
    Drain();
    EXPECT_TRUE(Painted().empty());
}

TEST_F(Painting, UpdateWindowPaintsAtOnceWithoutTheLoop) {
    HWND top = MakeTopLevel("Paint", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND child = MakeChild(top, 1, {0, 0, 50, 30});
    // There was no Drain after creation, so both windows still have their first paint due;
    // UpdateWindow has to deliver it.
    Log().clear();
    UpdateWindow(top);
    EXPECT_EQ(Painted(), (std::vector<HWND>{top, child}));
}

TEST_F(Painting, MovingAChildRepaintsTheUncoveredPartOfItsParent) {
    HWND top = MakeTopLevel("Paint", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND child = MakeChild(top, 1, {0, 0, 50, 30});
    Drain();
    // The child leaves (0,0) to (50,30) for a place far away, so the parent's update rectangle is
    // the old position, 50 wide.
    MoveWindow(child, 200, 200, 50, 30, TRUE);
    RECT update;
    ASSERT_TRUE(GetUpdateRect(top, &update, FALSE));
    EXPECT_EQ(update.left, 0);
    EXPECT_EQ(update.right, 50);
}

// A child draws into its top-level window's surface, clipped to every ancestor's client area.
TEST_F(Painting, DrawTarget_ChildIsClippedToItsAncestors) {
    HWND top = MakeTopLevel("Paint", WS_POPUP | WS_VISIBLE, {0, 0, 300, 200});
    HWND box = MakeChild(top, 1, {100, 50, 200, 150});
    HWND overhang = MakeChild(box, 2, {80, 80, 160, 160});
    platform::wm::DrawTarget target;
    ASSERT_TRUE(platform::wm::GetDrawTarget(overhang, false, &target));
    EXPECT_EQ(target.topLevel, top);
    // Origins add up from the top: 100 + 80 = 180 across and 50 + 80 = 130 down. The child would
    // reach to 260 and 210, but the box ends at 200 and 150, and the clip with it.
    EXPECT_EQ(target.originX, 180);
    EXPECT_EQ(target.originY, 130);
    EXPECT_EQ(target.clip.left, 180);
    EXPECT_EQ(target.clip.top, 130);
    EXPECT_EQ(target.clip.right, 200);
    EXPECT_EQ(target.clip.bottom, 150);
    ASSERT_NE(target.surface, nullptr);
    // The surface is as wide as the top-level window, not the child.
    EXPECT_EQ(cairo_image_surface_get_width(target.surface), 300);

    // A hidden ancestor does not make the call fail; it leaves an empty clip, so drawing has no
    // effect.
    ShowWindow(box, SW_HIDE);
    ASSERT_TRUE(platform::wm::GetDrawTarget(overhang, false, &target));
    EXPECT_TRUE(IsRectEmpty(&target.clip));
}

TEST_F(Painting, DrawTarget_WholeWindowStartsAtTheFrame) {
    HWND top = MakeTopLevel("Paint", WS_OVERLAPPEDWINDOW, {10, 10, 210, 160});
    // The rectangle gives edges, so the window is 210 - 10 = 200 wide.
    platform::wm::DrawTarget client, whole;
    ASSERT_TRUE(platform::wm::GetDrawTarget(top, false, &client));
    ASSERT_TRUE(platform::wm::GetDrawTarget(top, true, &whole));
    EXPECT_EQ(whole.originX, 0);
    EXPECT_EQ(whole.originY, 0);
    // The client origin lies inside the frame and below the caption, measured from the window's
    // own corner and not from the screen.
    EXPECT_EQ(client.originX, GetSystemMetrics(SM_CXFRAME));
    EXPECT_EQ(client.originY, GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION));
    EXPECT_EQ(whole.clip.right, 200);
    EXPECT_FALSE(platform::wm::GetDrawTarget(0xFFF0, false, &client));
}

// Reads one pixel of the top-level surface, with x and y counted from the window's corner. Drawing
// is flushed first because the memory is read directly. Rows are found by the stride in bytes,
// which need not equal the width in pixels times four. The mask drops the top byte and leaves the
// colour; without a target the result is 0.
std::uint32_t PixelAt(HWND top, int x, int y) {
    platform::wm::DrawTarget target;
    if (!platform::wm::GetDrawTarget(top, true, &target)) return 0;
    cairo_surface_flush(target.surface);
    auto* row =
        cairo_image_surface_get_data(target.surface) + y * cairo_image_surface_get_stride(target.surface);
    return reinterpret_cast<std::uint32_t*>(row)[x] & 0xFFFFFF;
}

// What a child paints lands in its top-level surface only where its parent shows it.
TEST_F(Painting, ChildPaintingIsClippedToItsParentOnTheSurface) {
    HWND top = MakeTopLevel("Paint", WS_POPUP | WS_VISIBLE, {0, 0, 300, 200});
    HWND box = MakeChild(top, 1, {100, 50, 200, 150});
    HWND overhang = MakeChild(box, 2, {80, 80, 160, 160});
    // Fills the whole 80 by 80 child, which lies at (180,130) to (260,210) in the top window. Only
    // the part inside the box, up to (200,150), may turn black.
    Handle(overhang, WM_PAINT, [](HWND hwnd, UINT, WPARAM, LPARAM) -> LRESULT {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        RECT all{0, 0, 80, 80};
        FillRect(hdc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        EndPaint(hwnd, &ps);
        return 0;
    });
    Drain();
    EXPECT_EQ(PixelAt(top, 190, 140), 0x000000u);  // inside the box
    EXPECT_EQ(PixelAt(top, 210, 140), 0xFFFFFFu);  // beyond its right edge: the class brush of the top
    EXPECT_EQ(PixelAt(top, 150, 100), 0xFFFFFFu);  // the box itself, erased with its class brush

    char path[] = "/tmp/coretest-snapshot-XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    // A snapshot of a child holds that child alone: the box is 200 - 100 = 100 wide and 150 - 50 =
    // 100 high.
    ASSERT_TRUE(platform::SnapshotWindow(box, path));
    cairo_surface_t* png = cairo_image_surface_create_from_png(path);
    EXPECT_EQ(cairo_image_surface_get_width(png), 100);
    EXPECT_EQ(cairo_image_surface_get_height(png), 100);
    cairo_surface_destroy(png);
    std::remove(path);
}

TEST_F(Painting, ResizingKeepsTheSurfaceTheSizeOfTheWindow) {
    HWND top = MakeTopLevel("Paint", WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 200, 100});
    // MoveWindow takes a width and a height, not edges. The loop does not run before the check, so
    // the new surface size cannot depend on a later message.
    MoveWindow(top, 0, 0, 320, 240, TRUE);
    platform::wm::DrawTarget target;
    ASSERT_TRUE(platform::wm::GetDrawTarget(top, true, &target));
    EXPECT_EQ(cairo_image_surface_get_width(target.surface), 320);
    EXPECT_EQ(cairo_image_surface_get_height(target.surface), 240);
}

}  // namespace
