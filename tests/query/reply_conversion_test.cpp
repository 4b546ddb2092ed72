#include "query/reply_conversion.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/strings.h"

namespace {

std::string Convert(const std::string& block) {
    std::vector<char> out(ConvertedCapacity(block.size()));
    std::size_t length = ConvertReplyBlock(block.data(), block.size(), out.data());
    EXPECT_EQ(out[length], '\0');
    return std::string(out.data(), length);
}

TEST(ConvertReplyBlock, MasksExpandsTabsAndEndsBareLineFeedsWithCarriageReturns) {
    struct Case {
        std::string block;
        std::string shown;
    } cases[] = {
        {"a\r\nb\r\n", "a\r\nb\r\n"},
        {"a\nb\n", "a\r\nb\r\n"},
        {"\nx", "\r\nx"},
        {"x\r", "x\r"},
        {"\t", "        "},
        {"ab\tc", "ab        c"},
        {"\xE9", "i"},
        {"\x8A", "\r\n"},
        {"\r\x8A", "\r\n"},
        {std::string("a\0b", 3), std::string("a\0b", 3)},
        {"\x80", std::string(1, '\0')},
        {"\n\n", "\r\n\r\n"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Convert(c.block), c.shown) << "block of " << c.block.size();
}

TEST(ConvertReplyBlock, FullBlockOfTabsFitsTheWorstCase) {
    std::string tabs(1600, '\t');
    EXPECT_EQ(Convert(tabs), std::string(12800, ' '));
}

// Long blocks are converted eight bytes at a time where they hold neither tab nor line feed: the
// rules must hold wherever the special bytes fall.
TEST(ConvertReplyBlock, RulesHoldAtEveryOffsetOfALongBlock) {
    for (std::size_t offset = 0; offset < 17; ++offset) {
        std::string lead(offset, 'a');
        std::string tail(11, 'z');
        EXPECT_EQ(Convert(lead + "\r\nb\tc\n\x8D\x8A" + tail), lead + "\r\nb        c\r\n\r\n" + tail)
            << "at offset " << offset;
        EXPECT_EQ(Convert(lead + "\xC1\r" + tail + "\n"), lead + "A\r" + tail + "\r\n")
            << "at offset " << offset;
    }
}

}  // namespace

namespace {

// The blocks converted one after the other in UTF-8, as a reply's blocks are, and the end flushed.
std::string ConvertUtf8(const std::vector<std::string>& blocks) {
    ReplyCarry carry;
    std::string shown;
    for (const std::string& block : blocks) {
        std::vector<char> out(ConvertedCapacity(block.size()));
        std::size_t length =
            ConvertReplyBlock(block.data(), block.size(), out.data(), ReplyCharset::Utf8, carry);
        EXPECT_EQ(out[length], '\0');
        EXPECT_EQ(std::strlen(out.data()), length) << "no NUL inside";
        shown.append(out.data(), length);
    }
    char rest[ConvertedCapacity(0)];
    shown += std::string(rest, FlushReplyCarry(carry, rest));
    return shown;
}

TEST(ConvertReplyBlockUtf8, KeepsSequencesWholeAcrossBlocksAndShowsEverythingElse) {
    const std::string emDash = "\xE2\x80\x94";
    struct Case {
        std::vector<std::string> blocks;
        std::string shown;
    } cases[] = {
        {{"M\xC3\xBCller " + emDash + " ok\n"}, "M\xC3\xBCller " + emDash + " ok\r\n"},
        // Cut inside a character: the next block completes it; a four-byte one over three blocks.
        {{"M\xC3", "\xBCller"}, "M\xC3\xBCller"},
        {{"a\xF0\x9F", "\x98", "\x80z"}, "a\xF0\x9F\x98\x80z"},
        // Bytes that are no UTF-8 are Latin-1; C0, DEL and C1 controls in caret form.
        {{"caf\xE9 \xFF"}, "caf\xC3\xA9 \xC3\xBF"},
        {{std::string("nul\0 esc\x1B del\x7F c1\x9B", 18)}, "nul^@ esc^[ del^? c1^[["},
        {{"\xC2\x85next"}, "^[Enext"},
        // Overlong forms, surrogates and broken sequences are single Latin-1 bytes.
        {{"\xC0\xAF \xED\xA0\x80"}, "\xC3\x80\xC2\xAF \xC3\xAD\xC2\xA0^[@"},
        {{"x\xE2\x80", "y"}, "x\xC3\xA2^[@y"},
        // A reply that ends inside a character shows its bytes as Latin-1.
        {{"end\xE2\x80"}, "end\xC3\xA2^[@"},
        // Tabs, CR and LF keep their rules; a LF opening a block gets its CR.
        {{"a\tb\r", "\nc"}, "a        b\r\r\nc"},
    };
    for (const Case& c : cases) EXPECT_EQ(ConvertUtf8(c.blocks), c.shown) << c.blocks[0];
}

TEST(ConvertReplyBlockUtf8, AsciiModeIsTheSevenBitConversionByteForByte) {
    std::string block;
    for (int b = 0; b < 256; ++b) block += static_cast<char>(b);
    ReplyCarry carry;
    std::vector<char> seven(ConvertedCapacity(block.size())), chosen(ConvertedCapacity(block.size()));
    std::size_t a = ConvertReplyBlock(block.data(), block.size(), seven.data());
    std::size_t b = ConvertReplyBlock(block.data(), block.size(), chosen.data(), ReplyCharset::Ascii, carry);
    EXPECT_EQ(std::string(seven.data(), a), std::string(chosen.data(), b));
}

TEST(WholeCharacters, ACutNeverSplitsACharacter) {
    const std::string text = "ab\xC3\xBC\xE2\x80\x94";
    struct Case {
        std::size_t room, kept;
    } cases[] = {{10, 7}, {7, 7}, {6, 4}, {5, 4}, {4, 4}, {3, 2}, {2, 2}, {0, 0}};
    for (const Case& c : cases) EXPECT_EQ(platform::WholeCharacters(text, c.room).size(), c.kept) << c.room;
}

}  // namespace
