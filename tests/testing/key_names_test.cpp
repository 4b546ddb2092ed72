// Key names of the driver's `key` command.
#include "platform/testing/key_names.h"

#include <gtest/gtest.h>

#include "platform/window.h"

namespace {

using platform::driver::KeyStroke;
using platform::driver::ParseKeyName;

TEST(KeyNamesTest, NamesGiveTheKeyItsModifiersAndWhatItTypes) {
    struct Case {
        const char* name;
        UINT virtualKey;
        char character;
        bool shift, control, alt;
    };
    // The virtual key does not depend on the case the letter is written in, while the character
    // follows Shift: "Alt+N" types 'n' and "Shift+a" types 'A'. Ctrl does not turn the character
    // into a control code, so "Ctrl+C" gives 'c', not 3. Keys that type nothing carry 0.
    const Case cases[] = {
        {"F3", VK_F3, 0, false, false, false},
        {"F12", VK_F12, 0, false, false, false},
        {"Enter", VK_RETURN, '\r', false, false, false},
        {"Esc", VK_ESCAPE, 27, false, false, false},
        {"Shift+Tab", VK_TAB, '\t', true, false, false},
        {"Ctrl+C", 'C', 'c', false, true, false},
        {"Alt+N", 'N', 'n', false, false, true},
        {"Shift+a", 'A', 'A', true, false, false},
        {"7", '7', '7', false, false, false},
        {"Ctrl+Shift+Home", VK_HOME, 0, true, true, false},
        {"Backspace", VK_BACK, '\b', false, false, false},
    };
    for (const Case& c : cases) {
        KeyStroke key;
        // Stops here on a refused name, as the fields compared below would then mean nothing.
        ASSERT_TRUE(ParseKeyName(c.name, &key)) << c.name;
        EXPECT_EQ(key.virtualKey, c.virtualKey) << c.name;
        EXPECT_EQ(key.character, c.character) << c.name;
        EXPECT_EQ(key.shift, c.shift) << c.name;
        EXPECT_EQ(key.control, c.control) << c.name;
        EXPECT_EQ(key.alt, c.alt) << c.name;
    }
}

TEST(KeyNamesTest, UnknownNamesAreRefused) {
    // F13 is one past the F12 accepted above, "Ctrl+" has a modifier but no key, and "Enterr" must
    // not match on its first letters.
    for (const char* name : {"", "F13", "F0", "Hyper+A", "Ctrl+", "+", "Enterr", "ab"}) {
        KeyStroke key;
        EXPECT_FALSE(ParseKeyName(name, &key)) << name;
    }
}

}  // namespace
