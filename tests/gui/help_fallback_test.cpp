// On a desktop where no program can show the help (xdg-open missing, or failing), the help
// commands say so in a message box that names the help file, instead of failing silently.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "tests/gui/xvfb_fixture.h"
#include "tests/support/kestrova_runner.h"

namespace {

using kestrovatest::ControlOf;
using kestrovatest::JsonValue;
using kestrovatest::TopLevelOf;

class HelpFallbackTest : public guitest::XvfbTest {
protected:
    HelpFallbackTest() : XvfbTest(800, 600) {}
};

TEST_F(HelpFallbackTest, AMissingOrFailingOpenerIsToldWithTheHelpFilesPath) {
    struct Case {
        const char* what;
        const char* opener;  // the xdg-open script, or null for none on PATH
    } cases[] = {{"missing", nullptr}, {"failing", "#!/bin/sh\nexit 4\n"}};
    for (const Case& c : cases) {
        kestrovatest::Kestrova kestrova;
        std::string bin = kestrova.dir().File("bin");
        ::mkdir(bin.c_str(), 0700);
        if (c.opener) {
            std::ofstream(bin + "/xdg-open") << c.opener;
            ::chmod((bin + "/xdg-open").c_str(), 0700);
        }
        kestrova.SetEnvironment("KESTROVA_BACKEND", "sdl");
        kestrova.SetEnvironment("SDL_VIDEODRIVER", "x11");
        kestrova.SetEnvironment("PATH", bin);
        kestrovatest::RunResult run = kestrova.Run(
            {}, "menu 901\nwait-window Help\ndump box\nkey Enter\nwait-closed Help\ndump after\nquit\n");
        ASSERT_EQ(run.exitCode, 0) << c.what << run.errors;
        JsonValue box = kestrova.Dump("box");
        ASSERT_NE(TopLevelOf(box, "Help").kind, JsonValue::Kind::Null) << c.what;
        std::string text;
        for (const JsonValue& w : box["windows"].items)
            if (w["class"].text == "STATIC") text += w["text"].text + " ";
        EXPECT_NE(text.find("No program could open the help."), std::string::npos) << c.what << text;
        EXPECT_NE(text.find("/kestrova.html"), std::string::npos) << c.what << text;
        // Enter closes the box and the main window goes on.
        EXPECT_EQ(TopLevelOf(kestrova.Dump("after"), "Help").kind, JsonValue::Kind::Null) << c.what;
    }
}

}  // namespace
