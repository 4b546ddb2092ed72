/*
 * Checks text output by its effect on pixels: how backgrounds, clipping and measured extents
 * relate to the ink, and how byte strings become glyphs. The first tests draw straight on the
 * fixture's context. The later ones go through Render, which draws one string and returns a copy
 * of the whole image, so that two strings can be compared as pictures without storing any expected
 * glyph shapes.
 */
#include <string>
#include <vector>

#include "platform/gdi.h"
#include "tests/gdi/surface_fixture.h"

namespace {

using ExtTextOutTest = SurfaceTest;

bool Dark(COLORREF c) {
    return GetRValue(c) < 128 && GetGValue(c) < 128;
}

TEST_F(ExtTextOutTest, OpaqueFillsTheWholeBoxAndClippedKeepsTextInside) {
    SetBkColor(hdc_, BLUE);
    SetTextColor(hdc_, RGB(0, 0, 0));
    RECT box{2, 2, 30, 20};
    const char text[] = "WWWWWWWWWWWWWWWW";
    // The text must be wider than the 28-pixel box, or the checks to the right of it would pass
    // without any clipping.
    ASSERT_GT(static_cast<int>(LOWORD(GetTextExtent(hdc_, text, sizeof text - 1))), box.right - box.left);
    ExtTextOut(hdc_, box.left, box.top, ETO_OPAQUE | ETO_CLIPPED, &box, text, sizeof text - 1, nullptr);
    EXPECT_EQ(Pixel(box.left, box.bottom - 1), BLUE);
    EXPECT_EQ(Pixel(box.right - 1, box.bottom - 1), BLUE);
    EXPECT_TRUE(AllOf(RECT{box.right, 0, WIDTH, HEIGHT}, WHITE));
    EXPECT_TRUE(AllOf(RECT{0, box.bottom, WIDTH, HEIGHT}, WHITE));
    bool inked = false;
    for (int x = box.left; x < box.right; ++x)
        for (int y = box.top; y < box.bottom; ++y) inked = inked || Dark(Pixel(x, y));
    EXPECT_TRUE(inked);
}

TEST_F(ExtTextOutTest, ShorterTextWipesOutALongerOne) {
    SetBkColor(hdc_, BLUE);
    RECT box{0, 0, 100, 20};
    ExtTextOut(hdc_, 0, 0, ETO_OPAQUE | ETO_CLIPPED, &box, "Connecting to somewhere", 23, nullptr);
    // ETO_OPAQUE fills the rectangle even for a string of length 0, and that fill is what erases
    // the earlier text.
    ExtTextOut(hdc_, 0, 0, ETO_OPAQUE | ETO_CLIPPED, &box, "", 0, nullptr);
    EXPECT_TRUE(AllOf(box, BLUE));
}

TEST_F(SurfaceTest, TransparentTextLeavesTheBackgroundAndOpaqueTextFillsItsCell) {
    SetBkColor(hdc_, BLUE);
    SetBkMode(hdc_, TRANSPARENT);
    TextOut(hdc_, 0, 0, "i", 1);
    EXPECT_EQ(Pixel(0, 0), WHITE);
    SetBkMode(hdc_, OPAQUE);
    TextOut(hdc_, 40, 0, "i", 1);
    EXPECT_EQ(Pixel(40, 0), BLUE);
    TEXTMETRIC tm;
    GetTextMetrics(hdc_, &tm);
    // The cell starts at y = 0, so row tmHeight - 1 is the last one filled and row tmHeight is
    // still white.
    EXPECT_EQ(Pixel(40, tm.tmHeight - 1), BLUE);
    EXPECT_EQ(Pixel(40, tm.tmHeight), WHITE);
}

TEST_F(SurfaceTest, TextInkStaysWithinItsMeasuredExtent) {
    SetBkMode(hdc_, TRANSPARENT);
    const char text[] = "Finger - Received";
    int width = LOWORD(GetTextExtent(hdc_, text, sizeof text - 1));
    TextOut(hdc_, 10, 5, text, sizeof text - 1);
    int rightmost = -1;
    for (int x = 0; x < WIDTH; ++x)
        for (int y = 0; y < HEIGHT; ++y)
            if (Pixel(x, y) != WHITE) rightmost = std::max(rightmost, x);
    // The lower bound proves that the text was drawn past its middle; the upper one lets ink reach
    // column 10 + width, one beyond the last measured column.
    EXPECT_GT(rightmost, 10 + width / 2);
    EXPECT_LT(rightmost, 10 + width + 1);
}

TEST_F(SurfaceTest, ExtentIsTheSumOfCharacterAdvances) {
    SIZE whole, a, b;
    GetTextExtentPoint(hdc_, "Kestrova", 8, &whole);
    GetTextExtentPoint(hdc_, "Kest", 4, &a);
    GetTextExtentPoint(hdc_, "rova", 4, &b);
    // Holds only while widths add up character by character, with no kerning between the t and the
    // r where the word is split.
    EXPECT_EQ(whole.cx, a.cx + b.cx);
    TEXTMETRIC tm;
    GetTextMetrics(hdc_, &tm);
    EXPECT_EQ(whole.cy, tm.tmHeight);
}

TEST_F(SurfaceTest, DrawTextCalcRectMeasuresLinesWithoutDrawing) {
    TEXTMETRIC tm;
    GetTextMetrics(hdc_, &tm);
    RECT r{0, 0, 200, 0};
    // The length -1 means null-terminated. The ampersand marks a mnemonic and takes no width, so
    // the width expected below is that of the first line without it.
    int height = DrawText(hdc_, "&Find what:\r\nsecond", -1, &r, DT_CALCRECT | DT_LEFT);
    EXPECT_EQ(height, 2 * tm.tmHeight);
    EXPECT_EQ(r.bottom, 2 * tm.tmHeight);
    EXPECT_EQ(r.right, static_cast<int>(LOWORD(GetTextExtent(hdc_, "Find what:", 10))));
    EXPECT_TRUE(AllOf(RECT{0, 0, WIDTH, HEIGHT}, WHITE));
}

// The pixels of one text drawn alone on a white row, and its measured width.
struct Rendering {
    std::vector<COLORREF> pixels;
    int width = 0;
    bool inked = false;
};

class TextRenderingTest : public SurfaceTest {
protected:
    Rendering Render(const std::string& text) {
        SetBkColor(hdc_, WHITE);
        SetTextColor(hdc_, RGB(0, 0, 0));
        RECT row{0, 0, WIDTH, HEIGHT};
        // The opaque box covers the whole image and wipes the previous rendering, so a test can
        // call this repeatedly and each copy holds only its own text.
        ExtTextOut(hdc_, 4, 4, ETO_OPAQUE, &row, text.data(), static_cast<UINT>(text.size()), nullptr);
        Rendering r;
        r.width = LOWORD(GetTextExtent(hdc_, text.data(), static_cast<int>(text.size())));
        for (int y = 0; y < HEIGHT; ++y)
            for (int x = 0; x < WIDTH; ++x) {
                r.pixels.push_back(Pixel(x, y));
                r.inked = r.inked || r.pixels.back() != WHITE;
            }
        return r;
    }
};

TEST_F(TextRenderingTest, Utf8SequencesAreTheirCharactersAndOtherBytesLatin1) {
    struct Case {
        const char* bytes;
        // Another spelling of the same characters: a byte C3 that is read as Latin-1 stands here
        // as U+00C3 in UTF-8, C3 83.
        const char* sameAs;
    } cases[] = {
        {"M\xC3\xBC"
         "b",
         "M\xFC"
         "b"},                               // a valid sequence is its character, as is a lone Latin-1 byte
        {"\xC3(", "\xC3\x83("},              // a lead byte without its continuation: Latin-1
        {"x\xE2\x82", "x\xC3\xA2\xC2\x82"},  // a sequence cut short: each byte Latin-1
        {"\xC0\xAF", "\xC3\x80\xC2\xAF"},    // an overlong form is no character
        {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xC2\x80"},  // nor is a surrogate
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        Rendering a = Render(c.bytes);
        Rendering b = Render(c.sameAs);
        // Two blank pictures would compare equal, so ink is required as well.
        EXPECT_TRUE(a.inked);
        EXPECT_EQ(a.width, b.width);
        EXPECT_TRUE(a.pixels == b.pixels);
    }
}

TEST_F(TextRenderingTest, CharactersPastLatin1DrawGlyphsFromTheFaceOrAFallbackFace) {
    // U+10FFFD is private use in the last plane: no face has it, so it shows the missing glyph.
    Rendering missing = Render("\xF4\x8F\xBF\xBD");
    for (const char* text : {"\xE2\x82\xAC",         // € from the chosen face
                             "\xF0\x9D\x92\x9C"}) {  // 𝒜, which only a fallback face has
        SCOPED_TRACE(text);
        Rendering r = Render(text);
        EXPECT_TRUE(r.inked);
        EXPECT_GT(r.width, 0);
        // Ink alone proves little, as the missing glyph has some too; the picture must differ from
        // it.
        EXPECT_FALSE(r.pixels == missing.pixels);
    }
    Rendering mixed = Render(
        "a\xE2\x82\xAC\xF0\x9D\x92\x9C"
        "b");
    EXPECT_EQ(mixed.width, Render("a").width + Render("\xE2\x82\xAC").width +
                               Render("\xF0\x9D\x92\x9C").width + Render("b").width);
}

}  // namespace
