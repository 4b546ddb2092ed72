// The output pane's commands on a real reply: pane commands coming on, Find, Clear.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/kestrova_runner.h"
#include "tests/support/reply_in_pane.h"
#include "tests/support/scripted_server.h"

namespace kestrovatest {
namespace {

using testsupport::ConnectionScript;
using testsupport::ScriptedServer;

// A scripted server's reply is put in the output pane, keys and menu commands act on it, and dumps
// show the resulting text, selection and enabled state. Most cases share the fixture, which holds
// a client loaded with this reply; the empty and the very large reply build their own. Expected
// selections are character offsets into the reply, with CR and LF counted as one each, so editing
// this text moves them.
constexpr char REPLY[] = "alpha Beta beta\r\nbeta two\r\n";
constexpr char CLOSED_TITLE[] = "Kestrova (Finger - 127.0.0.1)";

// GoogleTest builds a new fixture object for each test, so a cleared pane or a remembered search
// text cannot reach the next one.
class PaneTest : public ::testing::Test {
protected:
    RunResult RunAfterReply(const std::string& script) { return client_.Run(script); }

    ReplyInPane client_{REPLY};
};

// Finds the Find dialog by title, then returns the first EDIT whose parent is that window. The
// result refers into the dump passed in, so it must be used while that dump lives; a temporary is
// fine within one expression.
const JsonValue& FindEdit(const JsonValue& dump) {
    // Being static, this gives the function something valid to refer to when no window matches.
    static const JsonValue missing;
    int find = TopLevelOf(dump, "Find")["handle"].Int();
    for (const JsonValue& w : dump["windows"].items)
        if (w["parent"].Int() == find && w["class"].text == "EDIT") return w;
    return missing;
}

TEST_F(PaneTest, ClosedReplyTurnsThePaneCommandsAndTheClearButtonOn) {
    RunResult run = RunAfterReply("dump replied\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    JsonValue dump = client_.kestrova.Dump("replied");
    EXPECT_EQ(ControlOf(dump, 152)["text"].text, REPLY);
    for (int id : {102, 106, 202, 203, 201, 204}) EXPECT_FALSE(MenuItemOf(dump, id)["grayed"].boolean) << id;
    EXPECT_TRUE(ControlOf(dump, 1004)["enabled"].boolean);
    EXPECT_EQ(dump["cursor"].text, "arrow");
}

// The server reads the request and sends nothing. The finished fetch still enables the same six
// menu items as a full reply, but button 1004 stays off as there is no text.
TEST(EmptyReply, TurnsThePaneCommandsOnButLeavesClearDisabled) {
    ScriptedServer server(ConnectionScript().ReadLine());
    Kestrova kestrova(server);
    RunResult run =
        kestrova.Run({"-f:127.0.0.1"}, std::string("wait-title ") + CLOSED_TITLE + "\ndump empty\nquit\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    JsonValue dump = kestrova.Dump("empty");
    for (int id : {102, 106, 202, 203, 201, 204}) EXPECT_FALSE(MenuItemOf(dump, id)["grayed"].boolean) << id;
    EXPECT_FALSE(ControlOf(dump, 1004)["enabled"].boolean);
}

// The second search reuses the remembered text with the first match still selected. It must land
// on 11 again, not on the next beta at 17, so Find starts from the top.
TEST_F(PaneTest, FindSelectsTheFirstCaseSensitiveMatchAndCloses) {
    RunResult run = RunAfterReply(
        "key F3\nwait-window Find\ntype beta\nkey Enter\nwait-closed Find\ndump found\n"
        "key F3\nwait-window Find\ndump reopened\nkey Enter\nwait-closed Find\ndump again\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    JsonValue foundDump = client_.kestrova.Dump("found");
    const JsonValue& found = ControlOf(foundDump, 152);
    // In "alpha Beta beta" the capitalised word starts at 6 and is skipped; the lower-case one
    // covers 11 to 14, and the end offset 15 is exclusive.
    EXPECT_EQ(found["editSelection"][0].Int(), 11);
    EXPECT_EQ(found["editSelection"][1].Int(), 15);
    EXPECT_EQ(FindEdit(client_.kestrova.Dump("reopened"))["text"].text, "beta");
    EXPECT_EQ(ControlOf(client_.kestrova.Dump("again"), 152)["editSelection"][0].Int(), 11);
    EXPECT_TRUE(run.MessageBoxes().empty()) << run.errors;
}

TEST(LargePane, FindSelectsAWordNearTheEndOfAFullStore) {
    std::string filler;
    while (filler.size() < 63900) filler += std::string(48, 'x') + "\r\n";
    // With 50 characters a line, 1278 lines make exactly 63900, so nothing is cut here; the call
    // keeps the offset exact if the line length changes. The word then covers 63900 up to 63906.
    filler.resize(63900);
    ReplyInPane client(filler + "needle\r\n");
    RunResult run =
        client.Run("key F3\nwait-window Find\ntype needle\nkey Enter\nwait-closed Find\ndump found\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_TRUE(run.MessageBoxes().empty()) << run.errors;
    JsonValue found = client.kestrova.Dump("found");
    const JsonValue& pane = ControlOf(found, 152);
    EXPECT_EQ(pane["editSelection"][0].Int(), 63900);
    EXPECT_EQ(pane["editSelection"][1].Int(), 63906);
}

// Enter is pressed a second time to dismiss the error box, which would otherwise stay open.
TEST_F(PaneTest, FindThatDiffersInCaseIsNotFound) {
    RunResult run =
        RunAfterReply("key F3\nwait-window Find\ntype ALPHA\nkey Enter\nwait-window Error\nkey Enter\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ASSERT_EQ(run.MessageBoxes().size(), 1u) << run.errors;
    EXPECT_EQ(run.MessageBoxes()[0], "Error: Text not found!");
}

TEST_F(PaneTest, ClearEmptiesThePaneRestoresTheTitleAndGreysThePaneCommands) {
    RunResult run = RunAfterReply("key Alt+A\ndump cleared\nmenu 202\ndump again\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    // The second dump follows menu command 202, sent while its item is already greyed; the cleared
    // state must not change.
    for (const char* name : {"cleared", "again"}) {
        JsonValue dump = client_.kestrova.Dump(name);
        EXPECT_EQ(ControlOf(dump, 152)["text"].text, "") << name;
        EXPECT_EQ(MainWindowOf(dump)["text"].text, "Kestrova") << name;
        for (int id : {102, 106, 202, 203, 201, 204})
            EXPECT_TRUE(MenuItemOf(dump, id)["grayed"].boolean) << id;
        EXPECT_FALSE(ControlOf(dump, 1004)["enabled"].boolean) << name;
    }
}

}  // namespace
}  // namespace kestrovatest
