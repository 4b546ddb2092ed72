/*
 * Decides from the command line alone whether a start without a display has work to do, and prints
 * advice when it has none. It reuses ReadCommandLine, so its answer follows the same syntax rules
 * as the real start.
 */
#include "main_window/unseen_start.h"

#include <cstdio>

#include "main_window/command_line.h"

bool CommandLineStartsQuery(std::string_view commandLine) {
    // A syntax error starts nothing, whatever came before it.
    CommandLineReading reading = ReadCommandLine(commandLine);
    if (reading.syntaxError) return false;
    for (const CommandLineOption& option : reading.options) {
        // Letters are already in lower case; -l, -n and -s alone start no query.
        if (option.letter == 'f' || option.letter == 'w') return true;
    }
    return false;
}

// Only prints; WinMain returns the exit status.
void ExplainNoDisplay() {
    std::fputs(
        "kestrova: no display can be opened for the window (DISPLAY or WAYLAND_DISPLAY names one).\n"
        "Start it in a desktop session, or without one give it a query and a file for the reply:\n"
        "  kestrova -f:user@host -s:reply.txt          a Finger query\n"
        "  kestrova -w:example.com@server -s:reply.txt a WhoIs query\n"
        "KESTROVA_BACKEND=headless runs it without a window all the same (SIGTERM ends it).\n",
        stderr);
}
