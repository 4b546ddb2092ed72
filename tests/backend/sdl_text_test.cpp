/*
 * Checks the clipboard text conversions between the program, which ends lines with CR LF, and the
 * desktop, which uses LF.
 */
#include "platform/backend/sdl/sdl_text.h"

#include <gtest/gtest.h>

namespace platform::backend {
namespace {

TEST(SdlText, ClipboardLineEndsFollowEachSideAndUtf8PassesThrough) {
    struct Case {
        const char* program;
        const char* desktop;
    } toDesktop[] = {
        {"one\r\ntwo\r\n\xC3\xA9", "one\ntwo\n\xC3\xA9"},
        {"lone\rcr", "lone\rcr"},
        {"a\xE2\x82\xAC\xF0\x9F\x98\x80", "a\xE2\x82\xAC\xF0\x9F\x98\x80"},  // €, 😀 unchanged
        {"M\xFCller \xE2\x82", "M\xC3\xBCller \xC3\xA2\xC2\x82"},            // not UTF-8: as Latin-1
    };
    // A CR without LF stays. In text that isn't valid UTF-8 the stray bytes are converted singly,
    // so the cut-off E2 82 becomes two characters.
    for (const Case& c : toDesktop) EXPECT_EQ(ClipboardFromProgram(c.program), c.desktop) << c.program;
    Case toProgram[] = {
        {"one\r\ntwo\r\nthree", "one\ntwo\r\nthree"},
        {"\r\n", "\n"},
        {"a\r\n\xE2\x82\xAC\xF0\x9F\x98\x80", "a\n\xE2\x82\xAC\xF0\x9F\x98\x80"},
    };
    // An LF that already follows a CR gains no second one.
    for (const Case& c : toProgram) EXPECT_EQ(ClipboardToProgram(c.desktop), c.program) << c.desktop;
}

}  // namespace
}  // namespace platform::backend
