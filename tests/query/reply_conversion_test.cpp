#include "query/reply_conversion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
