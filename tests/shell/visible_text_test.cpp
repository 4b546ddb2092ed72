// Control characters in their visible form.
#include "shell/visible_text.h"

#include <gtest/gtest.h>

namespace {

TEST(VisibleText, EveryControlButTabCrAndLfGetsItsCaretForm) {
    struct Case {
        std::string text;
        std::string shown;
    } cases[] = {
        {"plain\ttab\r\n", "plain\ttab\r\n"},
        {std::string("nul\0end", 7), "nul^@end"},
        {"\x1B[31mred\x1B[0m", "^[[31mred^[[0m"},
        {"bell\x07 del\x7F unit\x1F", "bell^G del^? unit^_"},
        // C1 controls in UTF-8 stand for an escape and a letter: CSI is "^[[", NEL "^[E".
        {"\xC2\x9B"
         "2J \xC2\x85",
         "^[[2J ^[E"},
        // Printable UTF-8 (U+00A0 upwards) and stray bytes stay as they are.
        {"M\xC3\xBCller \xC2\xA0 \xC2", "M\xC3\xBCller \xC2\xA0 \xC2"},
    };
    for (const Case& c : cases) EXPECT_EQ(WithVisibleControls(c.text), c.shown);
}

}  // namespace
