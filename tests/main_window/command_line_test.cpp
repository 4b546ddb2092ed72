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

TEST(ReadCommandLine, CutsTokensAtDashesAndDropsTheSeparatingCharacter) {
    const Case cases[] = {
        {"-f:alice@host", {{'f', "alice@host"}}, false},
        {"-F:alice@host", {{'f', "alice@host"}}, false},
        {"-f:host -s:reply.txt", {{'f', "host"}, {'s', "reply.txt"}}, false},
        // Without a blank the argument still loses its last character.
        {"-f:host-s:x", {{'f', "hos"}, {'s', "x"}}, false},
        // A hyphen inside a host name ends the argument; the rest is read by its first letter.
        {"-f:my-host.example", {{'f', "m"}, {'h', ""}}, false},
        {"-f:a-s:b", {{'f', ""}, {'s', "b"}}, false},
        {"-f:a--s:b", {{'f', ""}, {'s', "b"}}, false},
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
