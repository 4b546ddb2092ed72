// The command line: options -f, -w, -l, -n, -s, read after the main window is shown.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

struct CommandLineOption {
    char letter;           // the token's first character, in lower case
    std::string argument;  // from the third character on (options f, n, s, w)
};

struct CommandLineReading {
    std::vector<CommandLineOption> options;  // in the order of the line, up to a syntax error
    bool syntaxError = false;
};

// Cuts the line into tokens at every run of "-"; an option that takes an argument needs ":"
// right after its letter, and loses its last character (the separating blank) when another
// option follows.
CommandLineReading ReadCommandLine(std::string_view line);

// Applies every option in order, then starts the query they ask for.
void ParseCommandLine(LPSTR commandLine);
