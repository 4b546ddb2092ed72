/*
 * Checks how logical fonts become real ones and whether their metrics agree with measured text.
 * Tests select a font into the fixture's context, ask for its face, metrics or extents, and select
 * the old one again before deleting theirs. GetTextExtent packs the width into the low word and
 * the height into the high one. The expected family names need the DejaVu fonts to be installed.
 */
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "platform/gdi.h"
#include "platform/strings.h"
#include "tests/gdi/surface_fixture.h"

namespace {

using FontTest = SurfaceTest;

// Measures through the given context and leaves its font as it was, so the caller may delete the
// font afterwards.
TEXTMETRIC MetricsOf(HDC hdc, HGDIOBJ font) {
    HGDIOBJ old = SelectObject(hdc, font);
    TEXTMETRIC tm;
    GetTextMetrics(hdc, &tm);
    SelectObject(hdc, old);
    return tm;
}

TEST_F(FontTest, SystemFontMatchesTheDialogBaseUnits) {
    TEXTMETRIC tm = MetricsOf(hdc_, GetStockObject(SYSTEM_FONT));
    EXPECT_EQ(tm.tmHeight, 16);
    EXPECT_GE(tm.tmAveCharWidth, 7);
    EXPECT_LE(tm.tmAveCharWidth, 9);
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    EXPECT_EQ(tm.tmPitchAndFamily & 1, 1);  // variable pitch
}

TEST_F(FontTest, StockFontsHaveTheirSizesAndPitches) {
    TEXTMETRIC var = MetricsOf(hdc_, GetStockObject(ANSI_VAR_FONT));
    EXPECT_GE(var.tmHeight, 11);
    EXPECT_LE(var.tmHeight, 13);
    TEXTMETRIC fixed = MetricsOf(hdc_, GetStockObject(SYSTEM_FIXED_FONT));
    EXPECT_EQ(fixed.tmHeight, 16);
    EXPECT_EQ(fixed.tmPitchAndFamily & 1, 0);
    SelectObject(hdc_, GetStockObject(SYSTEM_FIXED_FONT));
    // Narrow and wide letters take the same width in a fixed font, which confirms by measurement
    // what the pitch bit above claims.
    EXPECT_EQ(LOWORD(GetTextExtent(hdc_, "iiii", 4)), LOWORD(GetTextExtent(hdc_, "WWWW", 4)));
}

// A normal-weight font that differs only in height, pitch and family, and face; the zeros leave
// the other choices to the font mapper.
HFONT Font(int height, BYTE pitch, const char* face) {
    return CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, pitch, face);
}

TEST_F(FontTest, FaceNamesMapToInstalledFamilies) {
    struct Case {
        const char* face;
        BYTE pitch;
        const char* family;
    };
    // A known name decides by itself, even with a pitch of 0. For an unknown or empty name the
    // pitch or family chooses: fixed pitch or FF_MODERN gives the monospaced face, anything else
    // here the proportional one.
    const Case cases[] = {
        {"Helv", VARIABLE_PITCH | FF_SWISS, "DejaVu Sans"},
        {"MS Sans Serif", 0, "DejaVu Sans"},
        {"System", 0, "DejaVu Sans"},
        {"Courier New", FIXED_PITCH, "DejaVu Sans Mono"},
        {"Terminal", 0, "DejaVu Sans Mono"},
        {"DejaVu Serif", 0, "DejaVu Serif"},
        {"No Such Face", VARIABLE_PITCH, "DejaVu Sans"},
        {"No Such Face", FIXED_PITCH, "DejaVu Sans Mono"},
        {"", FF_MODERN, "DejaVu Sans Mono"},
        {"", 0, "DejaVu Sans"},
    };
    for (const Case& c : cases) {
        HFONT font = Font(-13, c.pitch, c.face);
        ASSERT_NE(font, 0) << c.face;
        HGDIOBJ old = SelectObject(hdc_, font);
        char face[LF_FACESIZE] = {};
        GetTextFace(hdc_, sizeof face, face);
        EXPECT_STREQ(face, c.family) << "asked for \"" << c.face << "\"";
        // The old font goes back first, so the new one is not in use when it is deleted.
        SelectObject(hdc_, old);
        DeleteObject(font);
    }
}

TEST_F(FontTest, HeightSignChoosesCharacterOrCellHeight) {
    HFONT cell = Font(20, 0, "Helv");
    HFONT character = Font(-20, 0, "Helv");
    TEXTMETRIC c = MetricsOf(hdc_, cell);
    TEXTMETRIC ch = MetricsOf(hdc_, character);
    EXPECT_EQ(c.tmHeight, 20);
    EXPECT_GT(ch.tmHeight, 20);  // the em is 20: accents and descenders make the cell taller
    // Internal leading is the part of the cell above the em, so taking it away gives back the 20
    // that was asked for.
    EXPECT_EQ(ch.tmHeight - ch.tmInternalLeading, 20);
    DeleteObject(cell);
    DeleteObject(character);
}

// Characters are measured when first met and the widths of the metrics when first asked for:
// neither order may change what either call answers.
TEST_F(FontTest, MetricWidthsAgreeWithTheExtentsWhicheverIsAskedFirst) {
    // Each case has a height of its own, so that measurements kept for one font couldn't answer
    // for the next and hide the effect of the order.
    struct Case {
        int height;
        BYTE pitch;
        bool metricsFirst;
    };
    const Case cases[] = {
        {23, VARIABLE_PITCH | FF_SWISS, true},
        {25, VARIABLE_PITCH | FF_SWISS, false},
        {-17, FIXED_PITCH | FF_MODERN, true},
        {-19, FIXED_PITCH | FF_MODERN, false},
    };
    for (const Case& c : cases) {
        HFONT font = Font(c.height, c.pitch, "");
        HGDIOBJ old = SelectObject(hdc_, font);
        TEXTMETRIC tm{};
        if (c.metricsFirst) GetTextMetrics(hdc_, &tm);
        int widest = 0, letters = 0;
        // Codes from the blank to 255 in the font's single-byte set. The loop variable stays an
        // int because isalpha must not be given a negative value, which a char above 127 could be.
        for (int code = 32; code < 256; ++code) {
            char one = static_cast<char>(code);
            int width = LOWORD(GetTextExtent(hdc_, &one, 1));
            widest = std::max(widest, width);
            // Just the 52 unaccented letters count towards the average, while the widest is sought
            // among all the codes.
            if (std::isalpha(code) && code < 128) letters += width;
        }
        if (!c.metricsFirst) GetTextMetrics(hdc_, &tm);
        EXPECT_EQ(tm.tmMaxCharWidth, widest) << c.height;
        // Adding half of 52 rounds to the nearest pixel: a sum of 389 gives 415 / 52 = 7, and 390
        // gives 416 / 52 = 8.
        EXPECT_EQ(tm.tmAveCharWidth, (letters + 26) / 52) << c.height;
        // An empty string has no width but still has the height of the font's cell.
        EXPECT_EQ(tm.tmHeight, HIWORD(GetTextExtent(hdc_, "", 0))) << c.height;
        SelectObject(hdc_, old);
        DeleteObject(font);
    }
}

// The widest character is found among the few whose unhinted advances come near the widest one:
// at every size, in both families, upright, bold and italic, it is the widest measured extent.
TEST_F(FontTest, TheWidestCharacterIsTheWidestExtentAtEverySize) {
    for (const char* face : {"Helv", "Courier"}) {
        for (int weight : {FW_NORMAL, FW_BOLD}) {
            for (BYTE italic : {0, 1}) {
                // Each height from 6 to 20 is tried, where a pixel of hinting weighs most, then
                // 27, 34, 41 and 48. That makes 19 heights for each of the 8 styles.
                for (int height = -6; height >= -48; height -= (height > -20 ? 1 : 7)) {
                    HFONT font =
                        CreateFont(height, 0, 0, 0, weight, italic, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, face);
                    HGDIOBJ old = SelectObject(hdc_, font);
                    TEXTMETRIC tm{};
                    GetTextMetrics(hdc_, &tm);
                    int widest = 0;
                    for (int code = 32; code < 256; ++code) {
                        char one = static_cast<char>(code);
                        widest = std::max(widest, static_cast<int>(LOWORD(GetTextExtent(hdc_, &one, 1))));
                    }
                    // The extents of 224 codes are the reference here, so a widest character
                    // overlooked by the shorter search shows up as a smaller metric.
                    EXPECT_EQ(tm.tmMaxCharWidth, widest)
                        << face << " " << weight << " " << int{italic} << " " << height;
                    SelectObject(hdc_, old);
                    DeleteObject(font);
                }
            }
        }
    }
}

TEST_F(FontTest, GetObjectReturnsTheLogicalFont) {
    HFONT font = Font(-13, VARIABLE_PITCH | FF_SWISS, "Helv");
    LOGFONT lf;
    // The answer is the number of bytes copied, so a full structure is expected.
    ASSERT_EQ(GetObject(font, sizeof lf, &lf), static_cast<int>(sizeof lf));
    EXPECT_EQ(lf.lfHeight, -13);
    // The name comes back as it was asked for, not as the installed family it maps to; GetTextFace
    // tells that one.
    EXPECT_STREQ(lf.lfFaceName, "Helv");
    EXPECT_EQ(lf.lfPitchAndFamily, VARIABLE_PITCH | FF_SWISS);
    DeleteObject(font);
}

}  // namespace
