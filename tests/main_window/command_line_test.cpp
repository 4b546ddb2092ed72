#include "main_window/command_line.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* line;
    std::vector<CommandLineOption> options;
    bool syntaxError;
};

std::string Describe(const CommandLineReading& reading) {
    std::string text;
    for (const CommandLineOption& option : reading.options) {
        text += option.letter;
        text += "[" + option.argument + "] ";
    }
    return text + (reading.syntaxError ? "syntax error" : "");
}

TEST(ReadCommandLine, CutsTokensAtDashesAfterBlanksAndDropsTheSeparatingBlank) {
    const Case cases[] = {
        {"-f:alice@host", {{'f', "alice@host"}}, false},
        {"-F:alice@host", {{'f', "alice@host"}}, false},
        {"-f:host -s:reply.txt", {{'f', "host"}, {'s', "reply.txt"}}, false},
        // A "-" that does not follow a blank belongs to the argument.
        {"-f:host-s:x", {{'f', "host-s:x"}}, false},
        {"-f:alice@my-host.example.org", {{'f', "alice@my-host.example.org"}}, false},
        {"-f:alice@mail-server.example -s:/tmp/a-b/out.txt",
         {{'f', "alice@mail-server.example"}, {'s', "/tmp/a-b/out.txt"}},
         false},
        {"-w:example-domain.com@host", {{'w', "example-domain.com@host"}}, false},
        {"-f:a--s:b", {{'f', "a--s:b"}}, false},
        // An argument may itself begin with "-": it follows the ":", not a blank.
        {"-s:-", {{'s', "-"}}, false},
        {"-f:-alice@host -s:-out.txt", {{'f', "-alice@host"}, {'s', "-out.txt"}}, false},
        // Tabs and bytes past ASCII inside an argument are kept as they are.
        {"-s:a\tb c.txt", {{'s', "a\tb c.txt"}}, false},
        {"-f:j\xC3\xBCrgen@h\xC3\xB6st.example -l",
         {{'f', "j\xC3\xBCrgen@h\xC3\xB6st.example"}, {'l', ""}},
         false},
        {"-\xC3\xA9 -l", {{'\xC3', ""}, {'l', ""}}, false},
        // A run of "-" after a blank starts one option; a tab is a blank too.
        {"-f:a --s:b", {{'f', "a"}, {'s', "b"}}, false},
        {"-f:a\t-l", {{'f', "a"}, {'l', ""}}, false},
        {"--f:a", {{'f', "a"}}, false},
        {"-l -n:5", {{'l', ""}, {'n', "5"}}, false},
        {"-n:5 -f:carol@host", {{'n', "5"}, {'f', "carol@host"}}, false},
        {"-w:example.com@whois.iana.org", {{'w', "example.com@whois.iana.org"}}, false},
        {"-x -l", {{'x', ""}, {'l', ""}}, false},
        // A line without "-" is one token.
        {"f:host", {{'f', "host"}}, false},
        {"hello", {{'h', ""}}, false},
        {"fx", {}, true},
        {"-f", {}, true},
        {"-l -fx -s:a", {{'l', ""}}, true},
        {"-f: -s:a", {{'f', ""}, {'s', "a"}}, false},
        // The last option keeps its trailing blank.
        {"-f:host ", {{'f', "host "}}, false},
        {"", {}, false},
    };
    for (const Case& c : cases) {
        CommandLineReading reading = ReadCommandLine(c.line);
        CommandLineReading expected{c.options, c.syntaxError};
        EXPECT_EQ(Describe(reading), Describe(expected)) << "line: \"" << c.line << "\"";
    }
}

}  // namespace
