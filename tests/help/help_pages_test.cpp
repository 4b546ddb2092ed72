#include "platform/help/help_pages.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

TEST(HelpPages, HelpFileNamesMapToTheirHtmlPages) {
    struct Case {
        const char* helpFile;
        const char* page;
    };
    const Case cases[] = {
        {"kestrova.hlp", "kestrova.html"},
        {"KESTROVA.HLP", "kestrova.html"},
        {"winhelp.hlp", "winhelp.html"},
        {"C:\\WINDOWS\\WINHELP.HLP", "winhelp.html"},
        {"/opt/x/kestrova.hlp", "kestrova.html"},
        {"kestrova.html", "kestrova.html"},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::help::PageNameFor(c.helpFile), c.page) << c.helpFile;
}

TEST(HelpPages, PagesAreFoundInTheSourceTreeFromTheBuildTree) {
    std::string page = platform::help::FindPage("kestrova.html");
    ASSERT_FALSE(page.empty());
    EXPECT_TRUE(page.ends_with("/docs/help/kestrova.html"));
    EXPECT_FALSE(platform::help::FindPage("winhelp.html").empty());
    EXPECT_TRUE(platform::help::FindPage("missing.html").empty());
}

std::string ReadPage(const char* name) {
    std::ifstream in(platform::help::FindPage(name));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(HelpPages, TheIndexAnchorExistsAndThePagesLoadNothingFromOutside) {
    for (const char* name : {"kestrova.html", "winhelp.html"}) {
        std::string page = ReadPage(name);
        EXPECT_EQ(page.find("http"), std::string::npos) << name;
        EXPECT_EQ(page.find("src="), std::string::npos) << name;
    }
    EXPECT_NE(ReadPage("kestrova.html").find("id=\"index\""), std::string::npos);
}

}  // namespace
