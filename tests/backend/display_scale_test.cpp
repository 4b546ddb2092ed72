// Where the scale comes from: KESTROVA_SCALE over GDK_SCALE over Xft.dpi over the display's own
// density, each passed over when it says nothing usable.
#include "platform/backend/display_scale.h"

#include <gtest/gtest.h>

namespace platform::backend {
namespace {

// One set of sources with the scale it must give. Sources a row doesn't name keep their default,
// which stands for a source that says nothing.
struct Case {
    const char* what;
    ScaleSources sources;
    int scale;
    // Whether a message is expected. Only a KESTROVA_SCALE that is set and unusable gives one; an
    // unreadable GDK_SCALE or Xft.dpi is passed over silently.
    bool complaint;
};

// The sources treat odd values differently. KESTROVA_SCALE outside 1 to 4 is rejected and the next
// source decides (0 with GDK_SCALE 2 gives 2), whereas GDK_SCALE 8 is capped at 4. Xft.dpi is
// divided by 96 and rounded, halves up: 143 gives 1, 144 gives 2, and the result is held within 1
// to 4. The display's own density has to reach the full multiple: 180 dpi is 1.875 times 96 and
// still gives 1. Its claim is also limited by the screen size, so 1000 dpi gives 2 on 1920 by 1080
// and 1 when the size is unknown.
TEST(DisplayScale, ChooseScale_TakesTheFirstSourceThatTellsOne) {
    const Case cases[] = {
        {"nothing", {}, 1, false},
        {"ours", {.kestrovaScale = "2"}, 2, false},
        {"ours over the desktop's",
         {.kestrovaScale = "1", .gdkScale = "2", .resources = "Xft.dpi:\t192\n"},
         1,
         false},
        {"ours at most 4", {.kestrovaScale = "4"}, 4, false},
        {"ours 0", {.kestrovaScale = "0", .gdkScale = "2"}, 2, true},
        {"ours 5", {.kestrovaScale = "5"}, 1, true},
        {"ours not whole", {.kestrovaScale = "1.5", .resources = "Xft.dpi: 192"}, 2, true},
        {"ours with a blank", {.kestrovaScale = " 2"}, 1, true},
        {"ours no number", {.kestrovaScale = "two"}, 1, true},
        {"ours too long to read", {.kestrovaScale = "99999999999999999999"}, 1, true},
        {"ours empty is unset", {.kestrovaScale = "", .gdkScale = "3"}, 3, false},
        {"GDK_SCALE", {.gdkScale = "2", .resources = "Xft.dpi: 96"}, 2, false},
        {"GDK_SCALE above 4", {.gdkScale = "8"}, 4, false},
        {"GDK_SCALE unreadable", {.gdkScale = "x", .resources = "Xft.dpi: 192"}, 2, false},
        {"Xft.dpi 192", {.resources = "Xft.antialias:\t1\nXft.dpi:\t192\nXft.hinting:\t1\n"}, 2, false},
        {"Xft.dpi 96", {.resources = "Xft.dpi: 96"}, 1, false},
        {"Xft.dpi 143", {.resources = "Xft.dpi: 143"}, 1, false},
        {"Xft.dpi 144, half way", {.resources = "Xft.dpi: 144"}, 2, false},
        {"Xft.dpi 288.0", {.resources = "Xft.dpi:288.0\r\n"}, 3, false},
        {"Xft.dpi huge", {.resources = "Xft.dpi: 2000"}, 4, false},
        {"Xft.dpi tiny", {.resources = "Xft.dpi: 20"}, 1, false},
        {"Xft.dpi unreadable, display dense",
         {.resources = "Xft.dpi: lots", .displayDpi = 200, .screenWidth = 3840, .screenHeight = 2160},
         2,
         false},
        {"other resources only", {.resources = "*.dpi: 192\nXterm.dpi: 192"}, 1, false},
        {"display 192 dpi", {.displayDpi = 192, .screenWidth = 3840, .screenHeight = 2160}, 2, false},
        {"display 180 dpi", {.displayDpi = 180, .screenWidth = 3840, .screenHeight = 2160}, 1, false},
        {"display claims 1000 dpi on a small screen",
         {.displayDpi = 1000, .screenWidth = 1920, .screenHeight = 1080},
         2,
         false},
        {"display claims 1000 dpi, size unknown", {.displayDpi = 1000}, 1, false},
    };
    for (const Case& c : cases) {
        // Fresh for each row, so that a message from an earlier one can't count for this one.
        std::string complaint;
        EXPECT_EQ(ChooseScale(c.sources, &complaint), c.scale) << c.what;
        EXPECT_EQ(!complaint.empty(), c.complaint) << c.what << ": " << complaint;
    }
}

// Pins the exact wording, which the table above leaves open because it checks only whether there
// is a message.
TEST(DisplayScale, ChooseScale_ComplaintNamesTheValueAndTheRule) {
    std::string complaint;
    ChooseScale(ScaleSources{.kestrovaScale = "1.5"}, &complaint);
    EXPECT_EQ(complaint, "KESTROVA_SCALE=1.5: not a whole number from 1 to 4; ignored");
}

}  // namespace
}  // namespace platform::backend
