// Kestrova at a scale: the program's placement, sizes and settings stay logical, its snapshot
// holds the device pixels; an unusable KESTROVA_SCALE is passed over with one line saying so.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/kestrova_runner.h"
#include "tests/support/png_picture.h"

namespace kestrovatest {
namespace {

using testsupport::PngPicture;

constexpr const char* kScript = "wait-window Kestrova\ndump start\nsnapshot main.png Kestrova\nquit\n";

struct Started {
    RunResult run;
    std::string rect;      // the main window's rectangle as the dump gives it
    std::string settings;  // the settings file it wrote
};

Started StartAt(Kestrova& kestrova, const char* scale) {
    if (scale) kestrova.SetEnvironment("KESTROVA_SCALE", scale);
    Started s{kestrova.Run({}, kScript), "", ""};
    JsonValue dump = kestrova.Dump("start");
    const JsonValue& rect = MainWindowOf(dump)["rect"];
    for (int i = 0; i < 4; ++i) s.rect += std::to_string(rect[i].Int()) + " ";
    s.settings = kestrova.Settings();
    return s;
}

TEST(Scale, AtTwoTheWindowKeepsItsPlacementAndItsSnapshotIsTheScaleOneOneAtTwiceTheDetail) {
    Kestrova one, two;
    Started atOne = StartAt(one, nullptr);
    Started atTwo = StartAt(two, "2");
    ASSERT_EQ(atOne.run.exitCode, 0) << atOne.run.errors;
    ASSERT_EQ(atTwo.run.exitCode, 0) << atTwo.run.errors;
    EXPECT_EQ(atTwo.rect, atOne.rect);
    EXPECT_EQ(atTwo.settings, atOne.settings);
    EXPECT_EQ(atTwo.run.errors, "");

    PngPicture small(one.dir().File("main.png")), large(two.dir().File("main.png"));
    ASSERT_TRUE(small.Valid() && large.Valid());
    ASSERT_EQ(small.width(), 560);
    ASSERT_EQ(large.width(), 2 * small.width());
    ASSERT_EQ(large.height(), 2 * small.height());
    // Frame, bars, buttons and pane are the same pixels enlarged; only the glyphs, drawn anew at
    // the finer resolution, differ.
    int same = 0;
    for (int y = 0; y < large.height(); ++y)
        for (int x = 0; x < large.width(); ++x) same += large.At(x, y) == small.At(x / 2, y / 2);
    EXPECT_GT(same, large.width() * large.height() * 97 / 100);
    // The one-pixel black line under the menu bar: two device rows, sharp.
    int menuLine = -1;
    for (int y = 30; y < 60 && menuLine < 0; ++y)
        if (small.At(280, y) == 0 && small.At(280, y - 1) == 0xFFFFFF) menuLine = y;
    ASSERT_GT(menuLine, 0);
    EXPECT_EQ(large.At(560, 2 * menuLine - 1), 0xFFFFFFu);
    EXPECT_EQ(large.At(560, 2 * menuLine), 0u);
    EXPECT_EQ(large.At(560, 2 * menuLine + 1), 0u);
}

TEST(Scale, AnUnusableScaleIsPassedOverWithOneLine) {
    for (const char* scale : {"1.5", "0", "5", "big"}) {
        Kestrova kestrova;
        Started s = StartAt(kestrova, scale);
        ASSERT_EQ(s.run.exitCode, 0) << s.run.errors;
        EXPECT_EQ(s.run.errors,
                  std::string("KESTROVA_SCALE=") + scale + ": not a whole number from 1 to 4; ignored\n");
        PngPicture png(kestrova.dir().File("main.png"));
        ASSERT_TRUE(png.Valid()) << scale;
        EXPECT_EQ(png.width(), 560) << scale;
    }
}

}  // namespace
}  // namespace kestrovatest
