// The About box and the help commands of the real program, as a new user meets them.
#include <gtest/gtest.h>

#include <string>

#include "platform/winsock.h"
#include "tests/support/kestrova_runner.h"

namespace kestrovatest {
namespace {

// Drives the program with a script of menu, key and click commands, then judges it from the window
// dump and from its error output. The About test compares the box with what Winsock reports to the
// test process itself, and the help test follows the first logged target to the page on disk.
constexpr char ABOUT[] = "About Kestrova";

// The description the program's own Winsock start reports.
std::string WinsockDescription() {
    WSADATA data;
    // An empty result means that Winsock did not start; the About test asserts against it before
    // it builds its expected text.
    if (WSAStartup(0x0101, &data) != 0) return "";
    std::string description = data.szDescription;
    WSACleanup();
    return description;
}

std::vector<std::string> HelpLines(const RunResult& run) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < run.errors.size()) {
        std::size_t end = run.errors.find('\n', start);
        // A last line without a line feed runs to the end of the text, and start then passes the
        // size and ends the loop.
        if (end == std::string::npos) end = run.errors.size();
        std::string line = run.errors.substr(start, end - start);
        if (line.rfind("WinHelp: ", 0) == 0) lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

bool EndsWith(const std::string& text, const std::string& end) {
    // The size test must come first: the unsigned subtraction would wrap for a text shorter than
    // the ending.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST(AboutBox, ShowsTheVersionAndTheSocketsDescriptionAndOnlyOkClosesIt) {
    Kestrova kestrova;
    // The dump follows Esc, so it finds the box only if Esc left it open.
    RunResult run = kestrova.Run({},
                                 "menu 906\nwait-window About Kestrova\nkey Esc\ndump about\nkey Enter\n"
                                 "wait-closed About Kestrova\nmenu 906\nwait-window About Kestrova\nclick 1\n"
                                 "wait-closed About Kestrova\nquit\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    JsonValue about = kestrova.Dump("about");
    ASSERT_NE(TopLevelOf(about, ABOUT).kind, JsonValue::Kind::Null);
    EXPECT_EQ(ControlOf(about, 2007, ABOUT)["text"].text, "Kestrova v1.7");
    std::string description = WinsockDescription();
    ASSERT_FALSE(description.empty());
    // The limit of 179 includes the 9 characters of the prefix, so at most 170 of the description
    // count.
    EXPECT_EQ(ControlOf(about, 2011, ABOUT)["text"].text, ("Winsock: " + description).substr(0, 179));
}

TEST(HelpCommands, IndexAndCommandsOpenTheClientsHelpAtItsIndexAndF1HelpOnHelp) {
    Kestrova kestrova;
    RunResult run = kestrova.Run({}, "menu 901\nmenu 903\nmenu 905\nkey F1\nquit\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    std::vector<std::string> lines = HelpLines(run);
    ASSERT_EQ(lines.size(), 4u) << run.errors;
    EXPECT_TRUE(EndsWith(lines[0], "/kestrova.html#index")) << lines[0];
    EXPECT_TRUE(EndsWith(lines[1], "/kestrova.html#index")) << lines[1];
    EXPECT_TRUE(EndsWith(lines[2], "/winhelp.html")) << lines[2];
    EXPECT_TRUE(EndsWith(lines[3], "/winhelp.html")) << lines[3];
    // Cuts the 9 characters of "WinHelp: " and the 6 of "#index", which leaves the bare path.
    std::string page = testsupport::ReadFileBytes(lines[0].substr(9, lines[0].size() - 9 - 6));
    EXPECT_NE(page.find("id=\"index\""), std::string::npos);
}

}  // namespace
}  // namespace kestrovatest
