#include "platform/backend/sdl/sdl_text.h"

#include <gtest/gtest.h>

namespace platform::backend {
namespace {

TEST(SdlText, Latin1RoundTripsThroughUtf8) {
    std::string every;
    for (int c = 1; c < 256; ++c) every += static_cast<char>(c);
    std::string utf8 = Latin1ToUtf8(every);
    EXPECT_EQ(utf8.substr(0, 127), every.substr(0, 127));
    EXPECT_EQ(Latin1ToUtf8("\xE9"), "\xC3\xA9");
    EXPECT_EQ(Utf8ToLatin1(utf8, '?'), every);
}

TEST(SdlText, Utf8BeyondLatin1IsReplacedOrDropped) {
    struct Case {
        const char* utf8;
        char replacement;
        const char* latin1;
    } cases[] = {
        {"a\xE2\x82\xAC"
         "b",
         '?', "a?b"},  // euro sign
        {"a\xE2\x82\xAC"
         "b",
         0, "ab"},
        {"\xF0\x9F\x98\x80!", '?', "?!"},  // four-byte sequence
        {"x\xC3", '?', "x?"},              // cut short
        {"\xC3(", '?', "?("},              // bad continuation keeps the next character
        {"\xFF", 0, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Utf8ToLatin1(c.utf8, c.replacement), c.latin1) << c.utf8;
}

TEST(SdlText, ClipboardLineEndsFollowEachSide) {
    EXPECT_EQ(ClipboardFromProgram("one\r\ntwo\r\n\xE9"), "one\ntwo\n\xC3\xA9");
    EXPECT_EQ(ClipboardFromProgram("lone\rcr"), "lone\rcr");
    EXPECT_EQ(ClipboardToProgram("one\ntwo\r\nthree"), "one\r\ntwo\r\nthree");
    EXPECT_EQ(ClipboardToProgram("\n"), "\r\n");
}

}  // namespace
}  // namespace platform::backend
