/*
 * Answers --help or --version with a fixed text on the given stream and reports an exit code. An
 * empty result tells main to go on and start the platform, so the code here uses the C and C++
 * libraries alone.
 */
#include "main_window/information_options.h"

#include <cstring>

namespace {

// Ends in a newline because fputs adds none.
constexpr const char* kVersionText = "Kestrova 1.7\n";

// The reading rules told here are those of ReadCommandLine, and the option letters those of
// ApplyOption; a change there needs one here.
constexpr const char* kUsageText =
    "Usage: kestrova [-f:[USER@]HOST] [-w:QUERY@SERVER] [-l] [-n:MINUTES] [-s:FILE]\n"
    "       kestrova --help | --version\n"
    "\n"
    "A Finger and WhoIs client. The options start a query without any dialog; they are\n"
    "read once the window is on the screen, so the query shows its progress there.\n"
    "\n"
    "  -f:[USER@]HOST    finger USER at HOST, or ask HOST who is logged on\n"
    "  -w:QUERY@SERVER   ask the WhoIs SERVER about QUERY (split at the last \"@\")\n"
    "  -l                long Finger output\n"
    "  -n:MINUTES        watch for the -f user every MINUTES minutes (not after -l)\n"
    "  -s:FILE           save the reply to FILE when the connection closes\n"
    "  --help            print this text and exit\n"
    "  --version         print the version and exit\n"
    "\n"
    "How the line is read: the arguments are joined with single blanks, and an option\n"
    "starts at a \"-\" at the start of the line or after a blank; it is named by its first\n"
    "letter (either case). Every other \"-\" belongs to the argument, so a host name with a\n"
    "hyphen works as written. An option with an argument needs \":\" right after its\n"
    "letter; the blank before the next option is dropped, the last option keeps all its\n"
    "characters. --help and --version count only as the whole command line.\n"
    "\n"
    "Settings: $XDG_CONFIG_HOME/kestrova/kestrova.ini, else ~/.config/kestrova/kestrova.ini.\n"
    "Without a display, KESTROVA_BACKEND=headless runs a command-line query.\n"
    "KESTROVA_SCALE=2 draws the windows at twice the size, for a high-density display.\n"
    "See kestrova(1).\n";

}  // namespace

std::optional<int> AnswerInformationOption(int argc, char** argv, std::FILE* out) {
    // argc counts the program name, so 2 means a single argument; "--help -l" makes it 3 and goes
    // to the option scanner.
    if (argc != 2) return std::nullopt;
    const char* text = nullptr;
    if (std::strcmp(argv[1], "--help") == 0) text = kUsageText;
    if (std::strcmp(argv[1], "--version") == 0) text = kVersionText;
    if (text == nullptr) return std::nullopt;
    // fputs may only fill the buffer; the flush brings out a write error such as a full disk.
    if (std::fputs(text, out) >= 0 && std::fflush(out) == 0) return 0;
    std::fprintf(stderr, "kestrova: cannot write %s to standard output\n", argv[1]);
    return 1;
}
