/*
 * Checks how a help file name becomes the name of an HTML page, and where that page is then looked
 * up: from the build tree, and from a copy of the test program placed in a bin directory. The
 * install case starts its own executable a second time and reads what the child prints. The last
 * test reads the text of the pages themselves, for an anchor and for references that lead outside.
 */
#include "platform/help/help_pages.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "tests/support/temp_directory.h"

namespace {

TEST(HelpPages, HelpFileNamesMapToTheirHtmlPages) {
    struct Case {
        const char* helpFile;
        const char* page;
    };
    // Between them the cases cover upper case, directories with either kind of slash, and a name
    // that already ends in .html.
    const Case cases[] = {
        {"kestrova.hlp", "kestrova.html"},        {"KESTROVA.HLP", "kestrova.html"},
        {"winhelp.hlp", "winhelp.html"},          {"C:\\WINDOWS\\WINHELP.HLP", "winhelp.html"},
        {"/opt/x/kestrova.hlp", "kestrova.html"}, {"kestrova.html", "kestrova.html"},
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

// The same test program, run again from a copy in <prefix>/bin, reports what it finds there.
TEST(HelpPages, AProgramInstalledInBinFindsThePagesUnderShareDoc) {
    // The copy started below has this variable set, so it prints its result and returns here;
    // without the branch each child would start another.
    if (std::getenv("KESTROVA_HELP_TEST_CHILD")) {
        std::cout << "FOUND " << platform::help::FindPage("kestrova.html") << "\n";
        return;
    }
    namespace fs = std::filesystem;
    testsupport::TempDirectory prefix;
    fs::create_directories(prefix.File("bin"));
    fs::create_directories(prefix.File("share/doc/kestrova"));
    // /proc/self/exe leads to the running test program, wherever the build put it.
    fs::copy_file("/proc/self/exe", prefix.File("bin/help_tests"));
    fs::permissions(prefix.File("bin/help_tests"), fs::perms::owner_all);
    fs::copy_file(platform::help::FindPage("kestrova.html"), prefix.File("share/doc/kestrova/kestrova.html"));

    std::string command = "KESTROVA_HELP_TEST_CHILD=1 '" + prefix.File("bin/help_tests") +
                          "' --gtest_filter=HelpPages.AProgramInstalledInBinFindsThePagesUnderShareDoc";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::array<char, 4096> chunk{};
        while (std::size_t n = std::fread(chunk.data(), 1, chunk.size(), pipe)) out.append(chunk.data(), n);
        pclose(pipe);
    }
    // The test framework prints lines of its own around this one, so the output is searched rather
    // than compared; the closing newline makes the whole path count.
    EXPECT_NE(out.find("FOUND " + prefix.File("share/doc/kestrova/kestrova.html") + "\n"), std::string::npos)
        << out;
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
        // The bare word is enough to fail, in running text as much as in a link.
        EXPECT_EQ(page.find("http"), std::string::npos) << name;
        EXPECT_EQ(page.find("src="), std::string::npos) << name;
    }
    EXPECT_NE(ReadPage("kestrova.html").find("id=\"index\""), std::string::npos);
}

}  // namespace
