/*
 * Checks how a block of reply bytes is made ready for display: the high bit is cleared, a tab
 * becomes eight spaces, and a line feed without a carriage return gains one.
 */
#include "query/reply_conversion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Returns the text by length, so zero bytes inside it survive.
std::string Convert(const std::string& block) {
    std::vector<char> out(ConvertedCapacity(block.size()));
    std::size_t length = ConvertReplyBlock(block.data(), block.size(), out.data());
    EXPECT_EQ(out[length], '\0');
    return std::string(out.data(), length);
}

TEST(ConvertReplyBlock, MasksExpandsTabsAndEndsBareLineFeedsWithCarriageReturns) {
    // Masking comes before the line feed rule: 0x8A becomes 0x0A and is then treated as one.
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
    // 1600 tabs of eight spaces each make 12800 characters.
    std::string tabs(1600, '\t');
    EXPECT_EQ(Convert(tabs), std::string(12800, ' '));
}

}  // namespace
