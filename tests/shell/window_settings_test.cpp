/*
 * Checks how a stored window placement becomes a pixel rectangle and back, and which rectangles
 * count as usable on a screen. A placement unit is a quarter of the first unit size across and an
 * eighth of the second down, so sizes of 8 and 16 make both 2 pixels. The placement's right and
 * bottom hold a width and a height, not edges.
 */
#include "shell/window_settings.h"

#include <gtest/gtest.h>

#include "shell/settings_file.h"

namespace {

// Text without leading digits gives 0, and a larger number keeps its low sixteen bits: 65537 -
// 65536 = 1.
TEST(WrappedDecimal16, ReadsLeadingDigitsIntoSixteenBits) {
    struct Case {
        const char* text;
        short value;
    } cases[] = {
        {"12", 12}, {"-12", -12}, {"  7", 7}, {"+3", 3},    {"12abc", 12},
        {"", 0},    {"abc", 0},   {"-", 0},   {"65537", 1}, {"40000", -25536},
    };
    for (const Case& c : cases) EXPECT_EQ(WrappedDecimal16(c.text), c.value) << c.text;
}

TEST(WindowPlacement, DefaultsGiveTheUsualWindowWithEightBySixteenUnits) {
    RECT rect = PlacementToWindowRect(WindowSettingsRecord{}, 8, 16);
    EXPECT_EQ(rect.left, 40);
    EXPECT_EQ(rect.top, 40);
    EXPECT_EQ(rect.right - rect.left, 560);
    EXPECT_EQ(rect.bottom - rect.top, 350);
}

// The limits lie at 160 by 120 pixels: 40 to 199 is one pixel too narrow, 40 to 159 one too low.
// One visible pixel is enough, as at 1023,767 on a 1024 by 768 screen.
TEST(WindowPlacement, AnEmptyTinyOrWhollyOffScreenRectangleIsNotUsable) {
    struct Case {
        RECT rect;
        bool usable;
    } cases[] = {
        {{40, 40, 600, 390}, true},    {{0, 0, 0, 0}, false},           {{40, 40, 199, 390}, false},
        {{40, 40, 200, 159}, false},   {{40, 40, 200, 160}, true},      {{-550, 40, 10, 390}, true},
        {{-560, 40, 0, 390}, false},   {{1024, 40, 1584, 390}, false},  {{40, -350, 600, 0}, false},
        {{40, 768, 600, 1118}, false}, {{1023, 767, 1583, 1117}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UsableWindowRect(c.rect, 1024, 768), c.usable)
            << c.rect.left << "," << c.rect.top << "," << c.rect.right << "," << c.rect.bottom;
}

TEST(WindowPlacement, ProductsWrapAtSixteenBitsAndDivisionsTruncateTowardZero) {
    WindowSettingsRecord placement{5000, -3, 7, 1, 1};
    RECT rect = PlacementToWindowRect(placement, 8, 16);
    EXPECT_EQ(rect.left, static_cast<short>(40000) / 4);  // 40000 wraps to -25536
    EXPECT_EQ(rect.top, -6);                              // -48 / 8
    EXPECT_EQ(rect.right - rect.left, 14);
    EXPECT_EQ(rect.bottom - rect.top, 2);

    WindowSettingsRecord back;
    WindowRectToPlacement(RECT{-7, 9, 553, 359}, 8, 16, &back);
    EXPECT_EQ(back.left, -3);  // -28 / 8 truncates toward zero
    EXPECT_EQ(back.top, 4);    // 72 / 16
    EXPECT_EQ(back.right, 280);
    EXPECT_EQ(back.bottom, 175);
}

}  // namespace
