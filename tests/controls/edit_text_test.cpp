/*
 * Tests the text store behind the edit control without any window: how it splits lines, how it
 * cuts insertions at its capacity, and whether its index of line starts stays right as text
 * changes. Replace is the single way the tests alter text, and its result is the number of
 * characters inserted. An independent scan of the whole text serves as the reference for the
 * index.
 */
#include "platform/controls/edit_text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using platform::controls::EditText;

namespace {

// Line starts as a plain scan finds them: after every CR LF.
std::vector<std::size_t> ScannedStarts(const std::string& text) {
    // Offset 0 is always a start, so empty text has one line, and text ending in CR LF gets an
    // empty last line.
    std::vector<std::size_t> starts{0};
    // Written as i + 1 < size because size - 1 would wrap around for empty text.
    for (std::size_t i = 0; i + 1 < text.size(); ++i)
        if (text[i] == '\r' && text[i + 1] == '\n') starts.push_back(i + 2);
    return starts;
}

void ExpectIndexMatchesScan(const EditText& t) {
    std::vector<std::size_t> expected = ScannedStarts(t.Text());
    // The count is asserted first, so the loop never asks for a line the store does not have.
    ASSERT_EQ(t.LineCount(), static_cast<int>(expected.size())) << testing::PrintToString(t.Text());
    for (std::size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(t.LineStart(static_cast<int>(i)), expected[i]);
}

TEST(EditText, LinesBreakOnlyAtCarriageReturnLineFeed) {
    struct Case {
        const char* text;
        std::vector<std::size_t> lengths;
    };
    const Case cases[] = {
        {"", {0}},
        {"abc", {3}},
        {"ab\r\ncde", {2, 3}},
        {"ab\r\n", {2, 0}},
        {"\r\n\r\n", {0, 0, 0}},
        {"a\rb\nc", {5}},  // a lone CR or LF stays inside its line
        {"a\n\r\nb", {2, 1}},
    };
    for (const Case& c : cases) {
        EditText t(100);
        t.Replace(0, 0, c.text);
        ASSERT_EQ(t.LineCount(), static_cast<int>(c.lengths.size())) << c.text;
        for (std::size_t i = 0; i < c.lengths.size(); ++i)
            EXPECT_EQ(t.LineLength(static_cast<int>(i)), c.lengths[i])
                << testing::PrintToString(c.text) << " line " << i;
    }
}

TEST(EditText, ALineBreakFormsAndVanishesAcrossTheEditedPlace) {
    EditText t(100);
    t.Replace(0, 0, "ab\rcd");
    EXPECT_EQ(t.LineCount(), 1);
    t.Replace(3, 3, "\n");  // CR already there, LF arrives
    EXPECT_EQ(t.LineCount(), 2);
    EXPECT_EQ(t.LineStart(1), 4u);
    t.Replace(2, 3, "");  // the CR goes: the LF is alone again
    EXPECT_EQ(t.LineCount(), 1);
    ExpectIndexMatchesScan(t);
}

TEST(EditText, CapacityCutsTheInsertionButNeverBetweenCarriageReturnAndLineFeed) {
    EditText t(10);
    t.Replace(0, 0, "12345678");
    EXPECT_EQ(t.Replace(8, 8, "9\r\nX"), 1u);  // room for "9\r", but the CR would stand alone
    EXPECT_EQ(t.Text(), "123456789");
    EXPECT_EQ(t.Replace(9, 9, "AB"), 1u);
    EXPECT_EQ(t.Size(), 10u);
    EXPECT_EQ(t.Replace(10, 10, "C"), 0u);
    // The store is full at 10, but removing two characters makes room for two of the three, so
    // "xy" goes in and 'z' is dropped.
    EXPECT_EQ(t.Replace(0, 2, "xyz"), 2u);  // replacing frees the room of what it replaces
    EXPECT_EQ(t.Text(), "xy3456789A");
}

TEST(EditText, LineOfFindsTheLineHoldingAnIndex) {
    EditText t(100);
    t.Replace(0, 0, "ab\r\ncd\r\n");
    struct Case {
        std::size_t index;
        int line;
    };
    for (Case c : {Case{0, 0}, Case{2, 0}, Case{3, 0}, Case{4, 1}, Case{7, 1}, Case{8, 2}})
        EXPECT_EQ(t.LineOf(c.index), c.line) << c.index;
}

TEST(EditText, IndexAfterRandomEditsMatchesAFreshScan) {
    // A fixed seed repeats the same edits on every run, so a failure can be reproduced.
    std::mt19937 random(1234);
    // Half of the choices are CR or LF, so edits often form a pair, split one or join two halves.
    const char pieces[] = {'a', '\r', '\n', 'b'};
    EditText t(300);
    for (int step = 0; step < 3000; ++step) {
        std::size_t size = t.Size();
        std::size_t from = size ? random() % (size + 1) : 0;
        // Up to three characters are replaced, fewer near the end; when from equals to, the step
        // is a pure insertion.
        std::size_t to = std::min(size, from + random() % 4);
        std::string insert;
        for (std::size_t n = random() % 6; n > 0; --n) insert.push_back(pieces[random() % 4]);
        t.Replace(from, to, insert);
        // Checked after each edit, so a failure points to the step that broke the index, not to a
        // later one.
        ExpectIndexMatchesScan(t);
    }
}

}  // namespace
