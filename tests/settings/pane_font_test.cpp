// The pane's font in the real program: section [font] read at start, the Font dialog, and the
// section written after every Font command, Cancel included.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/support/kestrova_runner.h"
#include "tests/support/reply_in_pane.h"

namespace kestrovatest {
namespace {

// Follows the pane's font through three places: the [font] section of the settings, the fields of
// the Font dialog in a dump, and the pixels of the pane in snapshots. Leaving the dialog writes
// the section, by Cancel as well as by Ok, so the tests use Cancel to learn what the program made
// of the stored values. Running the same Kestrova object twice keeps its settings, and the second
// run stands for the next start of the program.
constexpr char OPEN_FONT[] = "menu 302\nwait-window Font\n";
constexpr char CANCEL_FONT[] = "click 2\nwait-closed Font\n";

// Gives a complete section in which only the italic flag and the face vary. A negative height is
// the size of the characters in pixels: -16 is what the dialog shows as 12 points, 16 * 72 / 96.
std::string FontSection(const std::string& italic, const std::string& face) {
    return "[font]\r\nheight=-16\r\nwidth=0\r\nescapement=0\r\norientation=0\r\nweight=400\r\nitalic=" +
           italic +
           "\r\nunderline=0\r\nstrikeout=0\r\ncharset=0\r\noutprecision=0\r\nclipprecision=0\r\nquality=0\r\n"
           "pitchandfamily=49\r\nfacename=" +
           face + "\r\n";
}

TEST(PaneFont, NoSectionIsWrittenUntilTheFontCommandAndCancelThenWritesTheSystemFixedFont) {
    Kestrova first;
    // This run never opens the dialog, so a section found afterwards would have been written by
    // the start or the exit.
    ASSERT_EQ(first.Run({}, "quit\n").exitCode, 0);
    EXPECT_EQ(first.Settings().find("[font]"), std::string::npos);

    Kestrova cancelled;
    RunResult run = cancelled.Run({}, std::string(OPEN_FONT) + CANCEL_FONT + "quit\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_NE(cancelled.Settings().find("[font]"), std::string::npos);
    // The values depend on the system's fixed font, so only their presence is checked, and for the
    // height also that it is not zero.
    EXPECT_NE(cancelled.SettingValue("font", "height"), "");
    EXPECT_NE(cancelled.SettingValue("font", "height"), "0");
    EXPECT_NE(cancelled.SettingValue("font", "facename"), "");
    EXPECT_NE(cancelled.SettingValue("font", "pitchandfamily"), "");
}

// Cancel writes back the record as it was read, so the file shows what reading made of it.
TEST(PaneFont, StoredValuesAreTakenAsTheRecordHoldsThem) {
    // These are 32 characters, one more than a face name can have: the record's field of 32
    // includes the terminating null, so 31 come back.
    const std::string face32 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdef";
    // The first two cases show the italic flag kept as one byte: 256 wraps to 0 and 257 to 1. The
    // third cuts the face.
    struct Case {
        std::string italic;
        std::string face;
        std::string italicRead;
        std::string faceRead;
    } cases[] = {
        {"256", "DejaVu Sans Mono", "0", "DejaVu Sans Mono"},
        {"257", "DejaVu Sans Mono", "1", "DejaVu Sans Mono"},
        {"0", face32, "0", face32.substr(0, 31)},
    };
    for (const Case& c : cases) {
        Kestrova kestrova;
        kestrova.WriteSettings(FontSection(c.italic, c.face));
        RunResult run = kestrova.Run({}, std::string(OPEN_FONT) + CANCEL_FONT + "quit\n");
        ASSERT_EQ(run.exitCode, 0) << c.italic << run.errors;
        EXPECT_EQ(kestrova.SettingValue("font", "italic"), c.italicRead) << c.italic;
        EXPECT_EQ(kestrova.SettingValue("font", "facename"), c.faceRead) << c.italic;
        // Height and pitch are the same in every case and must come back unchanged, whatever was
        // cut from the other fields.
        EXPECT_EQ(kestrova.SettingValue("font", "height"), "-16") << c.italic;
        EXPECT_EQ(kestrova.SettingValue("font", "pitchandfamily"), "49") << c.italic;
    }
}

TEST(PaneFont, TheDialogOffersOnlyFixedPitchFacesAndOpensOnTheCurrentFont) {
    Kestrova kestrova;
    kestrova.WriteSettings(FontSection("0", "DejaVu Sans Mono"));
    RunResult run = kestrova.Run({}, std::string(OPEN_FONT) + "dump font\n" + CANCEL_FONT + "quit\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    JsonValue dump = kestrova.Dump("font");
    const JsonValue& faces = ControlOf(dump, 1136, "Font");
    // Without this flag an empty list would pass the loop, which by itself only rules out the two
    // proportional faces.
    bool monoListed = false;
    for (const JsonValue& face : faces["entries"].items) {
        EXPECT_NE(face.text, "DejaVu Sans");
        EXPECT_NE(face.text, "DejaVu Serif");
        monoListed = monoListed || face.text == "DejaVu Sans Mono";
    }
    EXPECT_TRUE(monoListed);
    EXPECT_EQ(faces["text"].text, "DejaVu Sans Mono");
    EXPECT_EQ(ControlOf(dump, 1138, "Font")["text"].text, "12");
}

TEST(PaneFont, AChosenFontIsStoredAndComesBackAtTheNextStart) {
    Kestrova kestrova;
    // The three selections fill face, style and size; click 1 is Ok, which takes them over.
    RunResult chosen = kestrova.Run({}, std::string(OPEN_FONT) +
                                            "select 1136 DejaVu Sans Mono\nselect 1137 Bold\nselect 1138 14\n"
                                            "click 1\nwait-closed Font\nquit\n");
    ASSERT_EQ(chosen.exitCode, 0) << chosen.errors;
    EXPECT_EQ(kestrova.SettingValue("font", "facename"), "DejaVu Sans Mono");
    EXPECT_EQ(kestrova.SettingValue("font", "weight"), "700");
    // 14 points are 14 * 96 / 72 = 18.67 pixels, rounded to 19 and stored as a negative character
    // height.
    EXPECT_EQ(kestrova.SettingValue("font", "height"), "-19");
    // Must be read before the second run, whose Cancel writes the section again.
    std::string stored = kestrova.Settings();

    RunResult again = kestrova.Run({}, std::string(OPEN_FONT) + "dump reopened\n" + CANCEL_FONT + "quit\n");
    ASSERT_EQ(again.exitCode, 0) << again.errors;
    JsonValue reopened = kestrova.Dump("reopened");
    EXPECT_EQ(ControlOf(reopened, 1137, "Font")["text"].text, "Bold");
    EXPECT_EQ(ControlOf(reopened, 1138, "Font")["text"].text, "14");
    // Takes everything from the header to the end of the file; the same number of characters is
    // then compared in the rewritten file, so reading and writing the font must not alter a value.
    std::string section = stored.substr(stored.find("[font]"));
    std::string rewritten = kestrova.Settings();
    EXPECT_EQ(rewritten.substr(rewritten.find("[font]"), section.size()), section);
}

// How many pixels of a rectangle (in the snapshots' coordinates) differ between two snapshots.
int DifferingPixels(const std::string& first, const std::string& second, int left, int top, int right,
                    int bottom) {
    cairo_surface_t* a = cairo_image_surface_create_from_png(first.c_str());
    cairo_surface_t* b = cairo_image_surface_create_from_png(second.c_str());
    // Stays -1 if either snapshot cannot be read, which fails the caller's lower bound instead of
    // passing for a count.
    int differing = -1;
    if (cairo_surface_status(a) == CAIRO_STATUS_SUCCESS && cairo_surface_status(b) == CAIRO_STATUS_SUCCESS) {
        differing = 0;
        const unsigned char* pa = cairo_image_surface_get_data(a);
        const unsigned char* pb = cairo_image_surface_get_data(b);
        // One stride serves both images, and a pixel is read as 4 bytes. The snapshots must
        // therefore have the same size and a 32-bit format, and the rectangle must lie inside
        // them.
        int stride = cairo_image_surface_get_stride(a);
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                if (*reinterpret_cast<const std::uint32_t*>(pa + y * stride + x * 4) !=
                    *reinterpret_cast<const std::uint32_t*>(pb + y * stride + x * 4))
                    ++differing;
    }
    // Both are released on failure too: cairo returns an error surface, not null, for a file it
    // cannot load.
    cairo_surface_destroy(a);
    cairo_surface_destroy(b);
    return differing;
}

// OK in the Font dialog redraws the pane in the new font at once, not at some later repaint.
TEST(PaneFont, TheChosenFontShowsInThePaneAtOnce) {
    ReplyInPane client("WWWW mmmm iiii\r\nsecond line of the reply\r\n");
    std::string before = client.kestrova.dir().File("before.png");
    std::string after = client.kestrova.dir().File("after.png");
    // The first snapshot is taken before the dialog opens and the second as soon as it has closed,
    // with no command between that could cause a later repaint.
    RunResult run = client.Run("dump pane\nsnapshot " + before + "\n" + OPEN_FONT +
                               "select 1136 DejaVu Sans Mono\nselect 1137 Bold\nselect 1138 14\n"
                               "click 1\nwait-closed Font\nsnapshot " +
                               after + "\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    JsonValue dump = client.kestrova.Dump("pane");
    const JsonValue& main = MainWindowOf(dump)["rect"];
    const JsonValue& pane = ControlOf(dump, 152)["rect"];
    // Dumped rects share one origin, while a snapshot starts at the main window's corner, so that
    // corner is subtracted: a pane at 110 in a window at 100 starts at column 10.
    int left = pane[0].Int() - main[0].Int(), top = pane[1].Int() - main[1].Int();
    int right = pane[2].Int() - main[0].Int(), bottom = pane[3].Int() - main[1].Int();
    // Far more than a caret's worth of pixels: the two lines are drawn anew.
    EXPECT_GT(DifferingPixels(before, after, left, top, right, bottom), 200);
}

}  // namespace
}  // namespace kestrovatest
