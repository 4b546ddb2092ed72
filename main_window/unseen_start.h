// A start that nobody can see: headless only because there is no display, and no test driver.
#pragma once

#include <string_view>

// The exit status of such a start with nothing to do.
constexpr int EXIT_NO_DISPLAY = 2;

// True when the command line starts a Finger or WhoIs query (which needs no window).
bool CommandLineStartsQuery(std::string_view commandLine);

// Says on standard error what the program needs and what works without a desktop.
void ExplainNoDisplay();
