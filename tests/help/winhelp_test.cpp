// WinHelp in the headless backend: the page it would open is logged on stderr.
#include <gtest/gtest.h>

#include <string>

#include "platform/help.h"
#include "platform/help/help_pages.h"

namespace {

std::string Logged(LPCSTR helpFile, UINT command, BOOL* result = nullptr) {
    testing::internal::CaptureStderr();
    BOOL r = WinHelp(0, helpFile, command, 0);
    if (result) *result = r;
    return testing::internal::GetCapturedStderr();
}

TEST(WinHelp, HeadlessBackendLogsThePageAndAnchorInsteadOfOpeningIt) {
    std::string index = platform::help::FindPage("kestrova.html");
    std::string usingHelp = platform::help::FindPage("winhelp.html");
    BOOL result = FALSE;
    EXPECT_EQ(Logged("kestrova.hlp", HELP_INDEX, &result), "WinHelp: " + index + "#index\n");
    EXPECT_TRUE(result);
    EXPECT_EQ(Logged("winhelp.hlp", HELP_HELPONHELP), "WinHelp: " + usingHelp + "\n");
    // Help on help is the one page whatever file the program names.
    EXPECT_EQ(Logged("kestrova.hlp", HELP_HELPONHELP), "WinHelp: " + usingHelp + "\n");
}

TEST(WinHelp, AMissingPageIsReportedWhereItBelongsAndQuitOpensNothing) {
    BOOL result = TRUE;
    // Headless, the message box is its line on stderr.
    EXPECT_EQ(
        Logged("nosuch.hlp", HELP_INDEX, &result),
        "Help: The help file " + platform::help::InstalledPagePath("nosuch.html") + " cannot be found.\n");
    EXPECT_FALSE(result);
    EXPECT_EQ(Logged("kestrova.hlp", HELP_QUIT, &result), "");
    EXPECT_TRUE(result);
}

}  // namespace
