// The Setup dialog of the real program: the history switch and the default WhoIs server.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/kestrova_runner.h"

namespace kestrovatest {
namespace {

// The tests drive the Setup dialog of the running program with scripts of keys, clicks and dumps,
// then compare what the dialog showed with what the settings file holds afterwards. A scratch
// settings file goes in first, OPEN_SETUP brings the dialog up, and the script waits for it to
// close before quitting. A dump taken before the clicks shows the loaded state, while SettingValue
// is read after the run and shows what was saved.
constexpr char SETUP[] = "Kestrova Setup";
constexpr char OPEN_SETUP[] = "menu 303\nwait-window Kestrova Setup\n";
// From the server box, the first stop, Tab reaches Ok, Cancel, then the history switch.
constexpr char TOGGLE_HISTORY[] = "key Tab\nkey Tab\nkey Tab\nkey Space\n";

// Two servers stored second-first in alphabetical order, the alphabetically second the default.
constexpr char TWO_SERVERS[] =
    "[__WhoIs__]\r\ncount=2\r\nhost0=zeta.example\r\nhost1=alpha.example\r\ndefault=zeta.example\r\n"
    "[__History__]\r\ncount=1\r\nhost0=alice@old.example\r\n";

// The stored default is zeta.example, yet the box opens on alpha.example. Ok saves whatever is
// selected, so pressing it without touching the box changes the default.
TEST(SetupDialog, OpensOnTheAlphabeticallyFirstServerWhichOkThenMakesTheDefault) {
    Kestrova kestrova;
    kestrova.WriteSettings(TWO_SERVERS);
    RunResult run =
        kestrova.Run({}, std::string(OPEN_SETUP) + "dump open\nclick 1\nwait-closed Kestrova Setup\nquit\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    JsonValue open = kestrova.Dump("open");
    const JsonValue& box = ControlOf(open, 2008, SETUP);
    // This has to stop the test on failure, because the checks below index into the list.
    ASSERT_EQ(box["entries"].items.size(), 2u);
    EXPECT_EQ(box["entries"][0].text, "alpha.example");
    EXPECT_EQ(box["selection"].Int(), 0);
    // TWO_SERVERS has no history key, so the tick comes from the program's default.
    EXPECT_TRUE(ControlOf(open, 2012, SETUP)["checked"].boolean);
    EXPECT_EQ(kestrova.SettingValue("__WhoIs__", "default"), "alpha.example");
}

// The switch starts ticked, so one Space turns it off. Ok then stores 0, and the Finger dialog
// opened afterwards must offer a plain EDIT for control 2002.
TEST(SetupDialog, HistorySwitchedOffGivesAPlainFieldAndLeavesTheHistoryInTheFile) {
    Kestrova kestrova;
    kestrova.WriteSettings(TWO_SERVERS);
    RunResult run =
        kestrova.Run({}, std::string(OPEN_SETUP) + std::string(TOGGLE_HISTORY) +
                             "click 1\nwait-closed Kestrova Setup\n"
                             "click 1003\nwait-window Finger\ndump finger\nclick 2\nwait-closed Finger\n"
                             "quit\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(ControlOf(kestrova.Dump("finger"), 2002, "Finger")["class"].text, "EDIT");
    EXPECT_EQ(kestrova.SettingValue("kestrova", "history"), "0");
    EXPECT_EQ(kestrova.SettingValue("__History__", "host0"), "alice@old.example");
}

// An untouched dialog must not add either key. Two clicks from an empty file write 1 and utf-8;
// the same clicks from a file with both on write 0 and ascii, not a missing key. UTF-8 in capitals
// must still show as ticked.
TEST(SetupDialog, ReferralAndUtf8SwitchesAreWrittenOnlyWhenTheyChange) {
    struct Case {
        std::string ini;
        std::string clicks;
        bool followShown, utf8Shown;
        std::string follow, charset;  // "" when the key stays out of the file
    } cases[] = {
        {"", "", false, false, "", ""},
        {"", "click 2017\nclick 2018\n", false, false, "1", "utf-8"},
        {"[kestrova]\r\nfollowreferrals=1\r\ncharset=UTF-8\r\n", "click 2017\nclick 2018\n", true, true, "0",
         "ascii"},
    };
    for (const Case& c : cases) {
        Kestrova kestrova;
        kestrova.WriteSettings(c.ini);
        RunResult run = kestrova.Run({}, std::string(OPEN_SETUP) + "dump open\n" + c.clicks +
                                             "click 1\nwait-closed Kestrova Setup\nquit\n");
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        JsonValue open = kestrova.Dump("open");
        EXPECT_EQ(ControlOf(open, 2017, SETUP)["checked"].boolean, c.followShown) << c.ini;
        EXPECT_EQ(ControlOf(open, 2018, SETUP)["text"].text, "Show replies as UTF-8");
        EXPECT_EQ(ControlOf(open, 2018, SETUP)["checked"].boolean, c.utf8Shown) << c.ini;
        EXPECT_EQ(kestrova.SettingValue("kestrova", "followreferrals"), c.follow) << c.ini;
        EXPECT_EQ(kestrova.SettingValue("kestrova", "charset"), c.charset) << c.ini;
    }
}

// In the cancel case the three hosts tell the outcomes apart: mid.example would mean the selection
// was saved, alpha.example the entry the dialog opens on, and zeta.example that nothing was.
TEST(SetupDialog, CancelAndAnEmptyServerListLeaveTheSettingsAsTheyWere) {
    struct Case {
        std::string name;
        std::string ini;
        std::string actions;
        std::string expectedDefault;
    } cases[] = {
        {"cancel after changing both",
         "[__WhoIs__]\r\ncount=3\r\nhost0=zeta.example\r\nhost1=mid.example\r\nhost2=alpha.example\r\n"
         "default=zeta.example\r\n",
         std::string(TOGGLE_HISTORY) + "select 2008 mid.example\nclick 2\n", "zeta.example"},
        {"ok with no saved servers", "[__WhoIs__]\r\ndefault=kept.example\r\n", "click 1\n", "kept.example"},
    };
    for (const Case& c : cases) {
        Kestrova kestrova;
        kestrova.WriteSettings(c.ini);
        RunResult run =
            kestrova.Run({}, std::string(OPEN_SETUP) + c.actions + "wait-closed Kestrova Setup\nquit\n");
        ASSERT_EQ(run.exitCode, 0) << c.name << run.errors;
        EXPECT_EQ(kestrova.SettingValue("__WhoIs__", "default"), c.expectedDefault) << c.name;
        // Neither file has a history key, so the 1 is written by the program itself. In the cancel
        // case a leaked toggle would show as 0.
        EXPECT_EQ(kestrova.SettingValue("kestrova", "history"), "1") << c.name;
    }
}

}  // namespace
}  // namespace kestrovatest
