// WhoIs queries and the server list of the real program.
#include <gtest/gtest.h>

#include "tests/support/kestrova_runner.h"
#include "tests/support/scripted_server.h"

namespace kestrovatest {
namespace {

using testsupport::ConnectionScript;
using testsupport::ScriptedServer;

// Empties the field by deleting backwards from its end. The 24 presses cover the server names used
// here; a name longer than that would leave its beginning in the field, and what is typed next
// would be appended to it.
std::string ClearHost() {
    std::string keys = "key End\n";
    for (int i = 0; i < 24; ++i) keys += "key Backspace\n";
    return keys;
}

// Back from a clicked button (which took the focus) to the host field.
std::string BackToHost() {
    // The three steps follow the dialog's tab order from button 3001, the one clicked before each
    // use, so a change of that order breaks the scripts here.
    return "key Shift+Tab\nkey Shift+Tab\nkey Shift+Tab\n";
}

// Returns a reference, so a caller that needs the box over several statements first keeps the dump
// in a variable, as with savedDump; a temporary dump serves only within a single expression.
const JsonValue& HostBox(const JsonValue& dump) {
    return ControlOf(dump, 2006, "WhoIs Query");
}

TEST(WhoisRequest, QueryTextIsSentAsTypedWithCrLf) {
    ScriptedServer server(ConnectionScript().ReadLine().Send("Domain Name: EXAMPLE.COM\r\n"));
    struct Case {
        std::vector<std::string> arguments;
        std::string script;
        std::string request;
    } cases[] = {
        {{"-w:example.com@127.0.0.1"}, "", "example.com\r\n"},
        {{"-w:a@b@127.0.0.1"}, "", "a@b\r\n"},
        {{},
         "click 1005\nwait-window WhoIs Query\ntype two words\nkey Tab\n" + ClearHost() +
             "type 127.0.0.1\nclick 1\n",
         "two words\r\n"},
    };
    for (const Case& c : cases) {
        ScriptedServer server(ConnectionScript().ReadLine().Send("Domain Name: EXAMPLE.COM\r\n"));
        Kestrova kestrova(server, Service::Whois);
        // Drops the CR LF of the request to get the text shown in the title: the 13 bytes sent for
        // example.com leave 11.
        std::string query = c.request.substr(0, c.request.size() - 2);
        RunResult run = kestrova.Run(
            c.arguments, c.script + "wait-title Kestrova (WhoIs - " + query + ")\ndump done\nquit\n");
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        ASSERT_EQ(server.requests().size(), 1u);
        EXPECT_EQ(server.requests()[0], c.request);
        EXPECT_EQ(ControlOf(kestrova.Dump("done"), 152)["text"].text, "Domain Name: EXAMPLE.COM\r\n");
    }
}

// Both spellings of the name, with small and with capital letters, must give the same xn-- form.
// The text without a dot, the one with a blank and the one that is not valid UTF-8 pass through
// unchanged.
TEST(WhoisRequest, AnInternationalizedDomainGoesOutInItsAsciiForm) {
    struct Case {
        // Some literals are split after an escape because a hex escape takes in every hex digit
        // that follows: the c of "cher" would otherwise become part of it.
        std::string query;
        std::string request;
    } cases[] = {
        {"b\xC3\xBC"
         "cher.example",
         "xn--bcher-kva.example\r\n"},
        {"B\xC3\x9C"
         "CHER.example",
         "xn--bcher-kva.example\r\n"},
        // Not a domain name, or one without an ASCII form: sent as typed.
        {"M\xC3\xBCller", "M\xC3\xBCller\r\n"},
        {"b\xC3\xBC"
         "cher example",
         "b\xC3\xBC"
         "cher example\r\n"},
        {"\xFF.example", "\xFF.example\r\n"},
        {"example.com", "example.com\r\n"},
    };
    for (const Case& c : cases) {
        ScriptedServer server(ConnectionScript().ReadLine().Send("ok\r\n"));
        Kestrova kestrova(server, Service::Whois);
        // The title is awaited with the query as typed, so the conversion may affect only what is
        // sent, not what the user sees.
        RunResult run = kestrova.Run({"-w:" + c.query + "@127.0.0.1"},
                                     "wait-title Kestrova (WhoIs - " + c.query + ")\nquit\n");
        ASSERT_EQ(run.exitCode, 0) << c.query << run.errors;
        ASSERT_EQ(server.requests().size(), 1u) << c.query;
        EXPECT_EQ(server.requests()[0], c.request);
    }
}

// The stored default wins if it is in the list, compared without regard to case and shown in the
// list's spelling. Next comes whois.iana.org if listed, then the first entry of the sorted list:
// the third case shows whois.a.example although host0 is whois.b.example. Without settings the
// field is empty.
TEST(WhoisServers, DefaultSelectsAListedServerElseTheBuiltInElseTheFirst) {
    struct Case {
        std::string ini;
        std::string shown;
    } cases[] = {
        {"[__Whois__]\ncount=3\nhost0=whois.b.example\nhost1=whois.iana.org\nhost2=whois.a.example\ndefault="
         "WHOIS.B.EXAMPLE\n",
         "whois.b.example"},
        {"[__Whois__]\ncount=3\nhost0=whois.b.example\nhost1=whois.iana.org\nhost2=whois.a.example\n",
         "whois.iana.org"},
        {"[__Whois__]\ncount=2\nhost0=whois.b.example\nhost1=whois.a.example\ndefault=gone.example\n",
         "whois.a.example"},
        {"", ""},
    };
    for (const Case& c : cases) {
        Kestrova kestrova;
        kestrova.WriteSettings(c.ini);
        RunResult run = kestrova.Run({}, "click 1005\nwait-window WhoIs Query\ndump open\nclick 2\nquit\n");
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_EQ(HostBox(kestrova.Dump("open"))["text"].text, c.shown) << c.ini;
    }
}

// Saves b, a and b again, then deletes b once. Saving does not look for duplicates, and deleting
// removes a single entry, so one b must remain.
TEST(WhoisServers, SaveAppendsEvenTwiceAndDeleteRewritesTheSortedList) {
    Kestrova kestrova;
    // A default without any listed host leaves the field empty, which is why the first name is
    // typed without clearing the field.
    kestrova.WriteSettings("[__Whois__]\ndefault=whois.b.example\n");
    std::string save = "type whois.b.example\nclick 3001\n" + BackToHost() + ClearHost() +
                       "type whois.a.example\nclick 3001\n" + BackToHost() + ClearHost() +
                       "type whois.b.example\nclick 3001\n";
    RunResult run = kestrova.Run({}, "click 1005\nwait-window WhoIs Query\nkey Tab\n" + save +
                                         "dump saved\n" + BackToHost() + ClearHost() +
                                         "type whois.b.example\nclick 3002\ndump deleted\nclick 2\nquit\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    JsonValue savedDump = kestrova.Dump("saved");
    const JsonValue& saved = HostBox(savedDump);
    ASSERT_EQ(saved["entries"].items.size(), 3u);
    // The box is sorted: b was saved first but stands after a.
    EXPECT_EQ(saved["entries"][0].text, "whois.a.example");
    EXPECT_EQ(saved["entries"][1].text, "whois.b.example");
    EXPECT_EQ(saved["entries"][2].text, "whois.b.example");
    JsonValue deletedDump = kestrova.Dump("deleted");
    const JsonValue& deleted = HostBox(deletedDump);
    ASSERT_EQ(deleted["entries"].items.size(), 2u);
    // One b is left at index 1, and the box selects it as the stored default.
    EXPECT_EQ(deleted["selection"].Int(), 1);
    EXPECT_EQ(kestrova.SettingValue("__Whois__", "count"), "2");
    EXPECT_EQ(kestrova.SettingValue("__Whois__", "host0"), "whois.a.example");
    EXPECT_EQ(kestrova.SettingValue("__Whois__", "host1"), "whois.b.example");
    // The list shrank from three entries to two, so the rewrite must also clear the third key
    // rather than only lower the count.
    EXPECT_EQ(kestrova.SettingValue("__Whois__", "host2"), "");
    // The default's server is still listed once, so the default stays.
    EXPECT_EQ(kestrova.SettingValue("__Whois__", "default"), "whois.b.example");
}

// The dialog opens with a listed server already in the field, so 3002 is clicked without typing.
// In the first block that server is whois.a.example, and only the lack of a stored default keeps
// it from being deleted.
TEST(WhoisServers, DeleteDoesNothingWithoutAStoredDefaultAndDropsADeletedDefault) {
    {
        Kestrova kestrova;
        kestrova.WriteSettings("[__Whois__]\ncount=1\nhost0=whois.a.example\n");
        RunResult run =
            kestrova.Run({}, "click 1005\nwait-window WhoIs Query\nclick 3002\ndump after\nclick 2\nquit\n");
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_EQ(HostBox(kestrova.Dump("after"))["entries"].items.size(), 1u);
        EXPECT_EQ(kestrova.SettingValue("__Whois__", "host0"), "whois.a.example");
    }
    {
        Kestrova kestrova;
        kestrova.WriteSettings(
            "[__Whois__]\ncount=2\nhost0=whois.a.example\nhost1=whois.b.example\ndefault=whois.b.example\n");
        RunResult run =
            kestrova.Run({}, "click 1005\nwait-window WhoIs Query\nclick 3002\ndump after\nclick 2\nquit\n");
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        JsonValue afterDump = kestrova.Dump("after");
        const JsonValue& box = HostBox(afterDump);
        ASSERT_EQ(box["entries"].items.size(), 1u);
        // The default was listed once, so deleting it clears the setting too, and the selection
        // falls back to the first remaining entry.
        EXPECT_EQ(box["selection"].Int(), 0);
        EXPECT_EQ(kestrova.SettingValue("__Whois__", "default"), "");
        EXPECT_EQ(kestrova.SettingValue("__Whois__", "count"), "1");
    }
}

}  // namespace
}  // namespace kestrovatest
