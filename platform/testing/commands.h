// The driver's commands: parsing a line and carrying it out.
#pragma once

#include <string>
#include <string_view>

namespace platform::driver {

struct Command {
    std::string verb;      // empty for a blank line
    std::string argument;  // the rest of the line, blanks kept inside (and around it for `type`)
};

struct WaitCondition {
    std::string
        kind;  // "wait-window", "wait-title", "wait-closed", "wait-idle", "wait-restored", "wait-presented"
    std::string text;
    double seconds = 10;
};

Command ParseCommand(std::string_view line);
bool IsWait(const Command& c);
// A wait's caption or title and its time limit: the last word is the seconds when it is a number.
WaitCondition ParseWait(const Command& c);
bool WaitMet(const WaitCondition& w);
// Carries out a command other than a pending wait; "" on success, else why it failed.
std::string RunAction(const Command& c);

}  // namespace platform::driver
