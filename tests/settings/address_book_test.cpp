// The Finger Address Book of the real program: its rebuilt dialog, the stored order and its
// reversal at each deletion, and the queries and watches its OK starts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/kestrova_runner.h"
#include "tests/support/scripted_server.h"

namespace kestrovatest {
namespace {

using testsupport::ConnectionScript;
using testsupport::ScriptedServer;

// Tests seed the book through the settings file, script the dialog, and compare window dumps, the
// settings left behind and the requests a scripted server received. The helpers return pieces of
// script that are joined in the order they are to run; each opening is paired with a close that
// waits, so that a second opening cannot meet the first dialog. Entries are stored in one order
// and shown in the other, which the order tests trace through additions and deletions.
constexpr char BOOK[] = "Finger Address Book";

// Writes the section as the program reads it: {"a", "b"} gives count=2, host0=a and host1=b. The
// dialog lists such a book from the highest number down, so the last entry given here is shown
// first.
std::string StoredBook(const std::vector<std::string>& entries) {
    std::string ini = "[__AddBk__]\r\ncount=" + std::to_string(entries.size()) + "\r\n";
    for (std::size_t i = 0; i < entries.size(); ++i)
        ini += "host" + std::to_string(i) + "=" + entries[i] + "\r\n";
    return ini;
}

// The wait makes sure that the commands joined after this piece find the dialog up.
std::string OpenBook() {
    return "key F12\nwait-window Finger Address Book\n";
}

// Replaces the address box's text by `text`.
std::string TypeAddress(const std::string& text) {
    // End puts the caret behind the text, so that the Backspaces clear it from there. They remove
    // at most 24 characters; the head of a longer text would stay in front of the new one.
    std::string keys = "key End\n";
    for (int i = 0; i < 24; ++i) keys += "key Backspace\n";
    return keys + "type " + text + "\n";
}

// Button 2 is Cancel, the default, and "1" is Ok. With Ok the wait also proves that the address
// was accepted, since a refused Ok leaves the dialog open.
std::string CloseBook(const std::string& button = "2") {
    return "click " + button + "\nwait-closed Finger Address Book\n";
}

// Copies the texts in the order of the box, top entry first, so the result outlives the dump it
// came from.
std::vector<std::string> Entries(const JsonValue& box) {
    std::vector<std::string> texts;
    for (const JsonValue& entry : box["entries"].items) texts.push_back(entry.text);
    return texts;
}

// The focused window is the control itself or its edit field.
bool FocusIsIn(const JsonValue& dump, int control) {
    // Focus in a combo box may lie on its child edit field, so the focused window's parent is
    // compared as well. A focus handle that matches no dumped window gives false.
    int focus = dump["focus"].Int();
    for (const JsonValue& w : dump["windows"].items)
        if (w["handle"].Int() == focus) return focus == control || w["parent"].Int() == control;
    return false;
}

// Returns a reference, so the dump must live as long as the result is used: keep it in a variable,
// or use the result within the same expression.
const JsonValue& Box(const JsonValue& dump) {
    return ControlOf(dump, 2004, BOOK);
}

using List = std::vector<std::string>;

TEST(AddressBookWindow, OpensOnTheFingerTemplateRebuiltWithItsOwnCaptionBoxAndButtons) {
    Kestrova kestrova;
    kestrova.WriteSettings(StoredBook({"a"}));
    RunResult run = kestrova.Run({}, OpenBook() + "dump open\n" + CloseBook() + "quit\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    JsonValue dump = kestrova.Dump("open");
    const JsonValue& dialog = TopLevelOf(dump, BOOK);
    ASSERT_NE(dialog.kind, JsonValue::Kind::Null);
    EXPECT_EQ(Box(dump)["class"].text, "COMBOBOX");
    EXPECT_TRUE(FocusIsIn(dump, Box(dump)["handle"].Int()));
    EXPECT_EQ(ControlOf(dump, 3001, BOOK)["text"].text, "Add");
    EXPECT_EQ(ControlOf(dump, 3002, BOOK)["text"].text, "Delete");
    // Ok, Cancel, Add and Delete stand side by side, in that order, on one row.
    int okLeft = ControlOf(dump, 1, BOOK)["rect"][0].Int();
    int cancelLeft = ControlOf(dump, 2, BOOK)["rect"][0].Int();
    int addLeft = ControlOf(dump, 3001, BOOK)["rect"][0].Int();
    int deleteLeft = ControlOf(dump, 3002, BOOK)["rect"][0].Int();
    EXPECT_LT(okLeft, cancelLeft);
    EXPECT_LT(cancelLeft, addLeft);
    EXPECT_LT(addLeft, deleteLeft);
    // Index 0 of a rect is its left edge and index 1 its top. Equal tops of the first and the last
    // button stand for the common row.
    EXPECT_EQ(ControlOf(dump, 1, BOOK)["rect"][1].Int(), ControlOf(dump, 3002, BOOK)["rect"][1].Int());
    EXPECT_EQ(Entries(ControlOf(dump, 2016, BOOK)), (List{"3", "5", "10", "15", "20", "30", "45", "60"}));
    // Index 0 is the interval "3", the one a fresh dialog proposes.
    EXPECT_EQ(ControlOf(dump, 2016, BOOK)["selection"].Int(), 0);
    EXPECT_FALSE(ControlOf(dump, 2013, BOOK)["checked"].boolean);
    EXPECT_FALSE(ControlOf(dump, 2014, BOOK)["checked"].boolean);
}

TEST(AddressBookOrder, StoredEntriesShowReversedAndAnAddedOneComesFirstAtTheNextOpening) {
    Kestrova kestrova;
    kestrova.WriteSettings(StoredBook({"a", "b", "c"}));
    // The "added" dump is taken before the dialog closes, the "reopened" one after a second
    // opening, so the two show the box and the stored order apart.
    RunResult run =
        kestrova.Run({}, OpenBook() + "dump opened\n" + TypeAddress("d") + "click 3001\ndump added\n" +
                             CloseBook() + OpenBook() + "dump reopened\n" + CloseBook() + "quit\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    JsonValue opened = kestrova.Dump("opened");
    EXPECT_EQ(Entries(Box(opened)), (List{"c", "b", "a"}));
    EXPECT_EQ(Box(opened)["selection"].Int(), 0);
    EXPECT_EQ(Box(opened)["text"].text, "c");
    // The open box takes the new entry at its bottom, and the file takes it as host3. Only the
    // next opening, which lists the highest number first, brings "d" to the top.
    EXPECT_EQ(Entries(Box(kestrova.Dump("added"))), (List{"c", "b", "a", "d"}));
    EXPECT_EQ(kestrova.SettingValue("__AddBk__", "host3"), "d");
    EXPECT_EQ(kestrova.SettingValue("__AddBk__", "count"), "4");
    EXPECT_EQ(Entries(Box(kestrova.Dump("reopened"))), (List{"d", "c", "b", "a"}));
}

// Traces one deletion. The box holds c, b, a, d after the addition; without b it is c, a, d, and
// that order is written from host0 up. The next opening reverses it to d, a, c, so the older
// entries have changed places against the first opening.
TEST(AddressBookOrder, DeletionRewritesTheBoxOrderSoTheNextOpeningShowsItReversed) {
    Kestrova kestrova;
    kestrova.WriteSettings(StoredBook({"a", "b", "c"}));
    RunResult run =
        kestrova.Run({}, OpenBook() + TypeAddress("d") +
                             "click 3001\nselect 2004 b\nclick 3002\n"
                             "dump deleted\n" +
                             CloseBook() + OpenBook() + "dump reopened\n" + CloseBook() + "quit\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    JsonValue deleted = kestrova.Dump("deleted");
    EXPECT_EQ(Entries(Box(deleted)), (List{"c", "a", "d"}));
    // The field shows the entry that moved up into the place of the deleted one: index 1 was "b"
    // and is now "a".
    EXPECT_EQ(Box(deleted)["text"].text, "a");
    EXPECT_EQ(kestrova.SettingValue("__AddBk__", "count"), "3");
    EXPECT_EQ(kestrova.SettingValue("__AddBk__", "host0"), "c");
    EXPECT_EQ(kestrova.SettingValue("__AddBk__", "host1"), "a");
    EXPECT_EQ(kestrova.SettingValue("__AddBk__", "host2"), "d");
    EXPECT_EQ(Entries(Box(kestrova.Dump("reopened"))), (List{"d", "a", "c"}));
}

// The first three cases must leave all three entries. "B" counts as listed because of "b", yet
// stays in the field as typed, while deleting the unlisted "zz" brings back the top entry. The
// last case does delete: nothing follows the bottom entry "a", so the field falls back to the top
// one, "c".
TEST(AddressBookEditing, AddAndDeleteLeaveTheListAloneWhenThereIsNothingToDo) {
    struct Case {
        std::string name;
        std::string actions;
        List shown;
        std::string fieldText;
    } cases[] = {
        {"add of a listed address in other letters", TypeAddress("B") + "click 3001\n", {"c", "b", "a"}, "B"},
        {"add of an empty text", TypeAddress("") + "click 3001\n", {"c", "b", "a"}, ""},
        {"delete of an unlisted text", TypeAddress("zz") + "click 3002\n", {"c", "b", "a"}, "c"},
        {"delete of the bottom entry", "select 2004 a\nclick 3002\n", {"c", "b"}, "c"},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh program and book, so that no deletion carries over to the next.
        Kestrova kestrova;
        std::string stored = StoredBook({"a", "b", "c"});
        kestrova.WriteSettings(stored);
        RunResult run = kestrova.Run({}, OpenBook() + c.actions + "dump after\n" + CloseBook() + "quit\n");
        ASSERT_EQ(run.exitCode, 0) << c.name << run.errors;
        JsonValue after = kestrova.Dump("after");
        EXPECT_EQ(Entries(Box(after)), c.shown) << c.name;
        EXPECT_EQ(Box(after)["text"].text, c.fieldText) << c.name;
        // The stored count must agree with the box: "3" in the first three cases and "2" after the
        // deletion.
        EXPECT_EQ(kestrova.SettingValue("__AddBk__", "count"), std::to_string(c.shown.size())) << c.name;
    }
}

TEST(AddressBookQuery, OkWithAnEmptyAddressLeavesTheDialogOpen) {
    Kestrova kestrova;
    // No book is stored here, so Ok meets an empty address field. The closing click on Cancel then
    // waits on a dialog that must still be there.
    RunResult run = kestrova.Run({}, OpenBook() + "click 1\ndump empty\n" + CloseBook() + "quit\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_NE(TopLevelOf(kestrova.Dump("empty"), BOOK).kind, JsonValue::Kind::Null);
    // A finished query would put its host into the caption; the bare name shows that none did.
    EXPECT_EQ(MainWindowOf(kestrova.Dump("empty"))["text"].text, "Kestrova");
}

TEST(AddressBookModes, LongOutputAndTheWatchGreyEachOtherOutUntilClickedAgain) {
    Kestrova kestrova;
    // The first click on 2013 turns long output on and must disable the watch box 2014; the second
    // turns it off and must enable the watch box again.
    RunResult run = kestrova.Run(
        {}, OpenBook() + "click 2013\ndump long\nclick 2013\ndump plain\n" + CloseBook() + "quit\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    JsonValue longOn = kestrova.Dump("long");
    EXPECT_TRUE(ControlOf(longOn, 2013, BOOK)["checked"].boolean);
    EXPECT_FALSE(ControlOf(longOn, 2014, BOOK)["enabled"].boolean);
    JsonValue plain = kestrova.Dump("plain");
    EXPECT_FALSE(ControlOf(plain, 2013, BOOK)["checked"].boolean);
    EXPECT_TRUE(ControlOf(plain, 2014, BOOK)["enabled"].boolean);
}

TEST(AddressBookQuery, OkFingersTheChosenAddressWithoutRecordingItInTheHistory) {
    ScriptedServer server(ConnectionScript().ReadLine().Send("alice  tty1\r\n"));
    Kestrova kestrova(server);
    kestrova.WriteSettings(StoredBook({"alice@127.0.0.1"}));
    // Waiting for the caption with the host lets the query finish before the dump, so the pane
    // holds the whole reply.
    RunResult run = kestrova.Run({}, OpenBook() + CloseBook("1") +
                                         "wait-title Kestrova (Finger - 127.0.0.1)\n"
                                         "dump closed\nquit\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ASSERT_EQ(server.requests().size(), 1u);
    // Only the part before the @ is sent; the host part selects the server to connect to.
    EXPECT_EQ(server.requests()[0], "alice\r\n");
    EXPECT_EQ(ControlOf(kestrova.Dump("closed"), 152)["text"].text, "alice  tty1\r\n");
    // An empty value means that no history count was stored.
    EXPECT_EQ(kestrova.SettingValue("__History__", "count"), "");
}

TEST(AddressBookQuery, OkWithTheWatchStartsItAtTheChosenInterval) {
    ScriptedServer server(ConnectionScript().ReadLine().Send("bob  tty1\r\n"));
    Kestrova kestrova(server);
    kestrova.WriteSettings(StoredBook({"alice@127.0.0.1"}));
    // One minute is advanced after the first query: the chosen interval of 15 leaves 14 in the
    // caption.
    RunResult run =
        kestrova.Run({}, OpenBook() + "click 2014\nselect 2016 15\n" + CloseBook("1") +
                             "wait-title Kestrova (Finger - 127.0.0.1)\nadvance 60\n"
                             "wait-title Kestrova - Next notify 14 minutes\ndump watching\nquit\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ASSERT_EQ(server.requests().size(), 1u);
    // The watch sends an empty request, without the "alice" of the chosen address; in the Finger
    // protocol that asks for the users logged in.
    EXPECT_EQ(server.requests()[0], "\r\n");
    // The watch holds the toolbar as a query does.
    EXPECT_TRUE(ControlOf(kestrova.Dump("watching"), 1001)["enabled"].boolean);
}

// The engine keeps one connection: OK is refused (the dialog stays open for the list) while a
// query runs or a watch is on, and works again once the connection is free.
TEST(AddressBookQuery, OkIsRefusedWhileAQueryRunsOrAWatchIsOn) {
    struct Case {
        std::string name;
        std::vector<std::string> arguments;
        std::string before;
        std::string after;
        // Counts the requests of the whole run: 2 where an Ok after the refused one starts a
        // second query, 1 where the dialog is then left by Cancel.
        std::size_t connections;
        bool receiving;  // the first query's answer is held until OK has been refused
    } cases[] = {
        {"a query receiving",
         {"-f:carol@127.0.0.1"},
         "wait-title Finger - Received 5 bytes.\n",
         CloseBook() + "wait-title Kestrova (Finger - 127.0.0.1)\n" + OpenBook() + CloseBook("1") +
             "wait-title Kestrova (Finger - 127.0.0.1)\n",
         2,
         true},
        {"a watch between its queries",
         {"-n:5", "-f:carol@127.0.0.1"},
         "wait-title Kestrova (Finger - 127.0.0.1)\n",
         CloseBook(),
         1,
         false},
    };
    for (const Case& c : cases) {
        // "dave " is 5 bytes, which gives the caption the first case waits for. The rest is held
        // back, so that query is still running when Ok is clicked.
        ScriptedServer server(ConnectionScript().ReadLine().Send("dave ").WaitForRelease().Send("tty1\r\n"));
        // The watch case needs its first query finished before the dialog opens, so nothing may be
        // held back there.
        if (!c.receiving) server.Release();
        Kestrova kestrova(server);
        kestrova.WriteSettings(StoredBook({"alice@127.0.0.1"}));
        // Naming the "refused" dump ties the release to it: the first answer may end only after
        // the refusal has been recorded. The watch case was released above and names none.
        RunResult run = kestrova.RunReleasing(
            c.arguments, c.before + OpenBook() + "click 1\ndump refused\n" + c.after + "quit\n", server,
            c.receiving ? std::vector<std::string>{"refused"} : std::vector<std::string>{});
        ASSERT_EQ(run.exitCode, 0) << c.name << run.errors;
        EXPECT_NE(TopLevelOf(kestrova.Dump("refused"), BOOK).kind, JsonValue::Kind::Null) << c.name;
        ASSERT_EQ(server.requests().size(), c.connections) << c.name;
        // The second request proves that Ok works again once the connection is free; the guard
        // also keeps index 1 within the list.
        if (c.connections == 2) {
            EXPECT_EQ(server.requests()[1], "alice\r\n") << c.name;
        }
    }
}

}  // namespace
}  // namespace kestrovatest
