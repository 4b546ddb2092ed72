/*
 * Checks how a paper size in dots is chosen: from a locale name, from a text such as "letter" or
 * "1200x900", and from the environment. The expected sizes are at 300 dots per inch, so Letter,
 * 8.5 by 11 inches, is 2550 by 3300 dots.
 */
#include "platform/print/paper.h"

#include <gtest/gtest.h>
#include <stdlib.h>

namespace {

using platform::print::Paper;

TEST(Paper, LocaleCountryChoosesLetterOrA4) {
    struct Case {
        const char* locale;
        int width;
    };
    const Case cases[] = {
        {"en_US.UTF-8", 2550}, {"es_MX", 2550},   {"fr_CA.utf8", 2550}, {"en_GB.UTF-8", 2480},
        {"de_DE@euro", 2480},  {"C.UTF-8", 2480}, {"POSIX", 2480},      {"", 2480},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::print::PaperOfLocaleName(c.locale).widthDots, c.width) << c.locale;
    EXPECT_EQ(platform::print::PaperOfLocaleName("en_US").heightDots, 3300);
    EXPECT_EQ(platform::print::PaperOfLocaleName("de_DE").heightDots, 3508);
}

TEST(Paper, NamedAndMeasuredPapersParseAndNonsenseIsRefused) {
    Paper paper;
    ASSERT_TRUE(platform::print::ParsePaper("letter", &paper));
    EXPECT_EQ(paper.heightDots, 3300);
    ASSERT_TRUE(platform::print::ParsePaper("A4", &paper));
    EXPECT_EQ(paper.widthDots, 2480);
    ASSERT_TRUE(platform::print::ParsePaper("1200x900", &paper));
    EXPECT_EQ(paper.widthDots, 1200);
    EXPECT_EQ(paper.heightDots, 900);
    // Each entry breaks the form in its own way: nothing at all, an unlisted name, a missing, zero
    // or negative side, a side that is too large, and text after the second number.
    for (const char* bad : {"", "A5", "x900", "1200x", "0x10", "12x-3", "99999x10", "10x10mm"})
        EXPECT_FALSE(platform::print::ParsePaper(bad, &paper)) << bad;
}

TEST(Paper, LcAllOverridesLcPaperWhichOverridesLang) {
    unsetenv("KESTROVA_PAPER");
    setenv("LANG", "de_DE.UTF-8", 1);
    setenv("LC_PAPER", "en_US.UTF-8", 1);
    unsetenv("LC_ALL");
    EXPECT_EQ(platform::print::DefaultPaper().widthDots, 2550);
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    EXPECT_EQ(platform::print::DefaultPaper().widthDots, 2480);
    // This setting beats even LC_ALL, which still names a German locale here. "Letter" with a
    // capital is accepted just as "letter" is above.
    setenv("KESTROVA_PAPER", "Letter", 1);
    EXPECT_EQ(platform::print::DefaultPaper().widthDots, 2550);
    unsetenv("KESTROVA_PAPER");
    unsetenv("LC_ALL");
    unsetenv("LC_PAPER");
}

}  // namespace
