// Small services: rectangles, MulDiv, bounded strings, memory blocks, the clipboard, metrics.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>

#include "platform/memory.h"
#include "platform/strings.h"
#include "platform/window.h"

namespace {

TEST(Rectangles, IntersectUnionAndContainment) {
    struct Case {
        RECT a, b;
        bool meets;
        RECT intersection, both;
    };
    const Case cases[] = {
        {{0, 0, 10, 10}, {5, 5, 15, 15}, true, {5, 5, 10, 10}, {0, 0, 15, 15}},
        {{0, 0, 10, 10}, {10, 0, 20, 10}, false, {0, 0, 0, 0}, {0, 0, 20, 10}},  // touching edges do not meet
        {{0, 0, 10, 10}, {2, 2, 4, 4}, true, {2, 2, 4, 4}, {0, 0, 10, 10}},
        {{0, 0, 0, 0}, {2, 2, 4, 4}, false, {0, 0, 0, 0}, {2, 2, 4, 4}},  // an empty one adds nothing
    };
    for (const Case& c : cases) {
        // It starts with no value, so the cases that do not meet also prove that IntersectRect
        // writes an empty rectangle instead of leaving the output alone.
        RECT out;
        EXPECT_EQ(IntersectRect(&out, &c.a, &c.b) != 0, c.meets);
        EXPECT_TRUE(EqualRect(&out, &c.intersection));
        UnionRect(&out, &c.a, &c.b);
        EXPECT_TRUE(EqualRect(&out, &c.both));
    }
    RECT r{0, 0, 10, 10};
    EXPECT_TRUE(PtInRect(&r, POINT{0, 0}));
    EXPECT_FALSE(PtInRect(&r, POINT{10, 5}));  // right and bottom edges are outside
    // Inflating {0, 0, 10, 10} by 2 and 3 gives {-2, -3, 12, 13}, and the offset by 1 and 1 then
    // gives {-1, -2, 13, 14}.
    InflateRect(&r, 2, 3);
    OffsetRect(&r, 1, 1);
    // The flat one is 4 high but has no width, and one missing dimension is enough to make it
    // empty.
    RECT grown{-1, -2, 13, 14}, flat{5, 5, 5, 9};
    EXPECT_TRUE(EqualRect(&r, &grown));
    EXPECT_TRUE(IsRectEmpty(&flat));
}

TEST(MulDiv, RoundsToTheNearestAndRefusesZero) {
    struct Case {
        int a, b, c, expected;
    };
    // Halves go away from zero on both sides, so 3.5 gives 4 and -7.5 gives -8, while 96 * 10 / 72
    // = 13.33 goes down to 13. A zero divisor is answered with -1.
    const Case cases[] = {
        {10, 3, 4, 8},  // 7.5 rounds away from zero
        {-10, 3, 4, -8},
        {7, 1, 2, 4},
        {1, 1, 3, 0},
        {96, 10, 72, 13},                // points to pixels
        {0x7FFFFFFF, 2, 2, 0x7FFFFFFF},  // no overflow in the product
        {5, 5, 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
}

TEST(Strings, BoundedCopiesAndFormatsCutAndTerminate) {
    // Five bytes hold four characters and the terminator. The returned count leaves the terminator
    // out, so both the cut copy and the exact fit give 4.
    std::array<char, 5> small{};
    EXPECT_EQ(platform::CopyText(small, "Kestrova"), 4u);
    EXPECT_STREQ(small.data(), "Kest");
    EXPECT_EQ(platform::FormatText(small, "%d bytes", 1600), 4u);
    EXPECT_STREQ(small.data(), "1600");
    EXPECT_EQ(platform::Format("Resolving %s", "host"), "Resolving host");
    EXPECT_EQ(lstrcmpi("KESTROVA", "kestrova"), 0);
    EXPECT_LT(lstrcmpi("abc", "ABD"), 0);
    // An array, not a literal, because AnsiUpper changes the text in place. The single bytes E9
    // must become C9 just as ASCII letters change.
    char text[] = "Finger \xe9t\xe9";
    AnsiUpper(text);
    EXPECT_STREQ(text, "FINGER \xc9T\xc9");
}

// Text is UTF-8; a byte outside a valid sequence is its Latin-1 character, one byte long.
TEST(Strings, Utf8CharactersDecodeStepAndRepairByteByByte) {
    struct Case {
        const char* text;
        char32_t first;
        std::size_t length;  // bytes of the first character
        const char* valid;   // the whole text as valid UTF-8
    };
    // When a sequence is not valid, only its first byte is taken as a character and decoding goes
    // on at the next one. So E2 82 reads as U+00E2 and then U+0082, which makes the valid text C3
    // A2 C2 82.
    const Case cases[] = {
        {"A", U'A', 1, "A"},
        {"\xc3\xa9t", U'\u00e9', 2, "\xc3\xa9t"},
        {"\xe2\x82\xac", U'\u20ac', 3, "\xe2\x82\xac"},
        {"\xf0\x9f\x98\x80", U'\U0001f600', 4, "\xf0\x9f\x98\x80"},
        {"\xe9t\xe9", U'\u00e9', 1, "\xc3\xa9t\xc3\xa9"},                        // Latin-1 bytes
        {"\xe2\x82", U'\u00e2', 1, "\xc3\xa2\xc2\x82"},                          // a sequence cut at the end
        {"\xc0\xaf", U'\u00c0', 1, "\xc3\x80\xc2\xaf"},                          // overlong
        {"\xed\xa0\x80", U'\u00ed', 1, "\xc3\xad\xc2\xa0\xc2\x80"},              // a surrogate
        {"\xf4\x90\x80\x80", U'\u00f4', 1, "\xc3\xb4\xc2\x90\xc2\x80\xc2\x80"},  // past U+10FFFF
    };
    for (const Case& c : cases) {
        std::string_view text(c.text);
        std::size_t pos = 0;
        EXPECT_EQ(platform::DecodeCharacter(text, &pos), c.first) << c.text;
        EXPECT_EQ(pos, c.length) << c.text;
        EXPECT_EQ(platform::NextCharacter(text, 0), c.length) << c.text;
        // Stepping back from the end of the first character must land on its start, the reverse of
        // NextCharacter.
        EXPECT_EQ(platform::PreviousCharacter(text, c.length), 0u) << c.text;
        EXPECT_EQ(platform::ValidUtf8(text), c.valid) << c.text;
        // Repairing text that is already valid must leave it as it is, so a second repair does no
        // harm.
        EXPECT_EQ(platform::ValidUtf8(c.valid), c.valid) << c.text;
        char bytes[4];
        // The round trip is of the character, not of its bytes: a lone E9 decodes to U+00E9, which
        // is encoded as two bytes. That is why the length is compared with written and not with
        // c.length.
        int written = platform::EncodeCharacter(c.first, bytes);
        std::size_t back = 0;
        EXPECT_EQ(
            platform::DecodeCharacter(std::string_view(bytes, static_cast<std::size_t>(written)), &back),
            c.first);
        EXPECT_EQ(back, static_cast<std::size_t>(written));
    }
    // Stepping back from the end of a cut sequence takes its bytes one at a time.
    EXPECT_EQ(platform::PreviousCharacter("a\xe2\x82", 3), 2u);
    // A position past the end is brought back to the length, and stepping back from 0 stays at 0.
    EXPECT_EQ(platform::NextCharacter("a", 5), 1u);
    EXPECT_EQ(platform::PreviousCharacter("", 0), 0u);
    // A cut never ends inside a sequence; a byte outside one is cut like any other.
    struct Cut {
        const char* text;
        std::size_t limit, kept;
    };
    // The three-byte sequence fills bytes 1 to 3, so limits 2 and 3 fall inside it and keep just
    // the "a", while 4 keeps it whole. In the cut text E2 starts no valid sequence, so limit 2
    // keeps it. A limit beyond the end keeps the whole text.
    const Cut cuts[] = {
        {"a\xE2\x82\xAC", 1, 1},
        {"a\xE2\x82\xAC", 2, 1},
        {"a\xE2\x82\xAC", 3, 1},
        {"a\xE2\x82\xAC", 4, 4},
        {"a\xE2\x82", 2, 2},
        {"\xF0\x9F\x98\x80", 3, 0},
        {"ab", 9, 2},
    };
    for (const Cut& c : cuts)
        EXPECT_EQ(platform::WholeCharacters(c.text, c.limit).size(), c.kept) << c.text << " " << c.limit;
}

TEST(GlobalMemory, BlocksLockZeroFillGrowAndRecordLocalHeaps) {
    HGLOBAL block = GlobalAlloc(GHND, 64000);
    ASSERT_NE(block, 0);
    EXPECT_EQ(GlobalSize(block), 64000u);
    auto* p = static_cast<char*>(GlobalLock(block));
    ASSERT_NE(p, nullptr);
    // GHND asks for zeroed memory, and the last byte shows that the filling reaches the end.
    EXPECT_EQ(p[63999], 0);
    // A pointer into the middle of the block still leads to the block's own handle.
    WORD segment = SegmentOf(p + 100);
    EXPECT_EQ(segment, block);
    EXPECT_TRUE(LocalInit(segment, 0, 64000 - 16));
    UnlockSegment(segment);
    // The heap was set up from offset 0 to 64000 - 16 = 63984. A segment with no heap recorded
    // gives 0.
    EXPECT_EQ(platform::LocalHeapSize(segment), 63984u);
    EXPECT_EQ(platform::LocalHeapSize(0x0100), 0u);
    EXPECT_EQ(GlobalReAlloc(block, 70000, GMEM_ZEROINIT), block);
    // The block is locked again because growing may move it, so p must not be used from here on.
    // Byte 69999 lies in the added part, which GMEM_ZEROINIT clears.
    EXPECT_EQ(static_cast<char*>(GlobalLock(block))[69999], 0);
    GlobalUnlock(block);
    EXPECT_EQ(GlobalFree(block), 0);
    EXPECT_EQ(GlobalLock(block), nullptr);
    // Freeing the block also drops the heap recorded for it.
    EXPECT_EQ(platform::LocalHeapSize(segment), 0u);
}

TEST(Clipboard, TextRoundTripsAndTheBlockPassesToTheClipboard) {
    // Six bytes are the five letters and the terminator.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 6);
    std::memcpy(GlobalLock(block), "reply", 6);
    GlobalUnlock(block);
    ASSERT_TRUE(OpenClipboard(0));
    // The clipboard is already open, so a second opening is refused until CloseClipboard.
    EXPECT_FALSE(OpenClipboard(0));
    EmptyClipboard();
    // From here the clipboard owns the block, so the test does not free it, nor the handle it gets
    // back later.
    EXPECT_EQ(SetClipboardData(CF_TEXT, block), block);
    CloseClipboard();
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    ASSERT_TRUE(OpenClipboard(0));
    HANDLE got = GetClipboardData(CF_TEXT);
    ASSERT_NE(got, 0);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(got)), "reply");
    GlobalUnlock(got);
    CloseClipboard();
    EXPECT_EQ(GetClipboardData(CF_TEXT), 0);  // only while open
}

TEST(Metrics, DialogUnitsAndTheHeadlessScreen) {
    // The low word is the width and the high word the height of the base unit.
    EXPECT_EQ(GetDialogBaseUnits(), MAKELONG(8, 16));
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
    EXPECT_EQ(GetSystemMetrics(SM_CXBORDER), 1);
    EXPECT_EQ(GetSystemMetrics(SM_CYBORDER), 1);
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(192, 192, 192));
}

TEST(Cursors, SystemCursorsHaveHandlesAndSetCursorRemembers) {
    HCURSOR arrow = LoadCursor(0, IDC_ARROW);
    HCURSOR wait = LoadCursor(0, IDC_WAIT);
    ASSERT_NE(arrow, 0);
    ASSERT_NE(wait, 0);
    EXPECT_NE(arrow, wait);
    SetCursor(arrow);
    // SetCursor returns the cursor it replaces, which is why the arrow is set first.
    EXPECT_EQ(SetCursor(wait), arrow);
    EXPECT_EQ(GetCursor(), wait);
}

}  // namespace
