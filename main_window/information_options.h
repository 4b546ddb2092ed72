// --help and --version: answered on standard output before the platform starts, so neither
// opens a window nor needs a display.
#pragma once

#include <cstdio>
#include <optional>

// When the arguments are exactly "--help" or exactly "--version", prints the usage text or
// "Kestrova 1.7" on `out` and gives the exit code: 0, or 1 when the text could not be written
// (told on stderr). Every other command line is the option scanner's: nothing is given.
std::optional<int> AnswerInformationOption(int argc, char** argv, std::FILE* out);
