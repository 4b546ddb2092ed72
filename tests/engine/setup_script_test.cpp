// The setup script: what it reads and the names it refuses.
#include "engine/setup_script.h"

#include <gtest/gtest.h>

// Feeds setup scripts as text to ParseSetupScript and checks the fields it fills in, the lines it
// refuses and the line number it reports for them. ExpandHome is tested on its own, with the home
// directory passed in, so the outcome does not depend on the environment.
TEST(SetupScript, ReadsProductTargetAndFiles) {
    // Mixes both kinds of line end, upper and lower case in section names, keys and flags, and
    // spaces around values; lines in an unknown section are skipped.
    const char* text =
        "; Kestrova's setup script\r\n"
        "[setup]\r\n"
        "  Product = Kestrova \r\n"
        "TARGET=~/.local\r\n"
        "[Other]\r\n"
        "ignored=yes\r\n"
        "[Files]\n"
        "kestrova_=bin/kestrova, program\n"
        "kestrova.html_=share/doc/kestrova/kestrova.html\n"
        "kestrova.desktop_=share/applications/kestrova.desktop, Entry\n";
    SetupScript script;
    int badLine = -1;
    ASSERT_TRUE(ParseSetupScript(text, &script, &badLine));
    EXPECT_EQ(script.product, "Kestrova");
    EXPECT_EQ(script.target, "~/.local");
    ASSERT_EQ(script.files.size(), 3u);
    EXPECT_EQ(script.files[0].source, "kestrova_");
    EXPECT_EQ(script.files[0].destination, "bin/kestrova");
    EXPECT_TRUE(script.files[0].program);
    EXPECT_EQ(script.files[1].destination, "share/doc/kestrova/kestrova.html");
    EXPECT_FALSE(script.files[1].program);
    EXPECT_FALSE(script.files[0].desktopEntry);
    EXPECT_TRUE(script.files[2].desktopEntry);
    EXPECT_FALSE(script.files[2].program);
}

TEST(SetupScript, RefusesLinesThatReachOutsideTheirDirectory) {
    struct Case {
        const char* fileLine;
        bool accepted;
    } cases[] = {
        {"a_=bin/a", true},         {"a_=../a", false},
        {"a_=bin/../../a", false},  {"a_=/usr/bin/a", false},
        {"a_=bin//a", false},       {"a_=bin/./a", false},
        {"a_=bin\\a", false},       {"a_=", false},
        {"../a_=bin/a", false},     {"sub/a_=bin/a", false},
        {"a_=bin/a,setuid", false}, {"no equals sign", false},
    };
    for (const Case& c : cases) {
        // Four valid lines come first, so the line under test is the fifth, counted from 1, which
        // is the number expected below.
        std::string text = std::string("[Setup]\nProduct=P\nTarget=~/t\n[Files]\n") + c.fileLine + "\n";
        SetupScript script;
        int badLine = 0;
        EXPECT_EQ(ParseSetupScript(text, &script, &badLine), c.accepted) << c.fileLine;
        if (!c.accepted) {
            EXPECT_EQ(badLine, 5) << c.fileLine;
        }
    }
    // A script whose lines are all valid is still refused when it installs nothing.
    SetupScript script;
    int badLine = 0;
    EXPECT_FALSE(ParseSetupScript("[Setup]\nProduct=P\nTarget=~/t\n", &script, &badLine));  // no files
}

TEST(SetupScript, HomeIsExpandedOnlyAtTheStart) {
    EXPECT_EQ(ExpandHome("~", "/home/u"), "/home/u");
    EXPECT_EQ(ExpandHome("~/.local", "/home/u"), "/home/u/.local");
    // A tilde further inside the path is an ordinary character.
    EXPECT_EQ(ExpandHome("/opt/~/x", "/home/u"), "/opt/~/x");
    // A tilde followed by a name is left alone, not looked up as another user's home.
    EXPECT_EQ(ExpandHome("~other", "/home/u"), "~other");
}
