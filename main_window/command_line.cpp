/*
 * Turns the command line into settings and at most one query, in two stages. Tokens cuts the text
 * at its options, and ReadCommandLine checks the tokens and collects letters and arguments without
 * touching shared state. ParseCommandLine then applies them to app in line order and, if there was
 * no syntax error, starts a Finger or WhoIs query from what they set.
 */
#include "main_window/command_line.h"

#include "platform/dialog.h"
#include "platform/strings.h"
#include "query/finger_query.h"
#include "query/watch.h"
#include "query/whois_query.h"
#include "shell/app_state.h"
#include "shell/settings_file.h"

namespace {

bool TakesArgument(char letter) {
    return letter == 'f' || letter == 'n' || letter == 's' || letter == 'w';
}

// ASCII only, so the result does not depend on the locale.
char LowerCase(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// An option begins at a "-" that starts the line or follows a blank (a run of them counts as
// one); any other "-" is part of an argument, as in host names, user names and paths.
bool BeginsOption(std::string_view line, std::size_t at) {
    return line[at] == '-' && (at == 0 || line[at - 1] == ' ' || line[at - 1] == '\t');
}

// For "-f:a@b -l" the tokens are "f:a@b " and "l": the dashes are skipped, the blank stays. Text
// before the first option becomes a token too. No token is empty, which ReadCommandLine relies on
// when it reads token[0].
std::vector<std::string_view> Tokens(std::string_view line) {
    std::vector<std::string_view> tokens;
    std::size_t start = 0;
    while (start < line.size()) {
        std::size_t end = start;
        while (end < line.size() && !BeginsOption(line, end)) ++end;
        if (end > start) tokens.push_back(line.substr(start, end - start));
        start = end;
        while (start < line.size() && line[start] == '-') ++start;
    }
    return tokens;
}

void StartNotify(const std::string& minutes) {
    // Order matters: only an -l applied before this -n blocks the watch.
    if (app.modeFlags & MODE_LONG) {
        MessageBox(0, "Error: Notify (-n) cannot be used with\nLong Output (-l)",
                   "Kestrova Command Line Error", MB_ICONSTOP);
        return;
    }
    app.modeFlags |= MODE_NOTIFY;
    // The interval divides the watch's minute count: below one minute it is raised to one.
    short value = WrappedDecimal16(minutes.c_str());
    app.notifyMinutes = value < 1 ? 1 : value;
    StartWatchTimer();
    app.queryKind = 0;
}

void ApplyOption(CommandLineOption& option) {
    switch (option.letter) {
        case 'f':
            app.modeFlags |= MODE_FINGER_ARG;
            SplitFingerAddress(option.argument.data());
            break;
        case 'w':
            app.modeFlags |= MODE_WHOIS_ARG;
            SplitFingerAddress(option.argument.data());
            app.queryKind = 1;
            break;
        case 'l': app.modeFlags |= MODE_LONG; break;
        case 'n': StartNotify(option.argument); break;
        case 's':
            app.modeFlags |= MODE_SAVE_ON_CLOSE;
            platform::CopyText(app.savePath, option.argument);
            break;
        default: break;
    }
}

}  // namespace

CommandLineReading ReadCommandLine(std::string_view line) {
    CommandLineReading reading;
    std::vector<std::string_view> tokens = Tokens(line);
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        std::string_view token = tokens[i];
        char letter = LowerCase(token[0]);
        if (!TakesArgument(letter)) {
            // The rest of the token is dropped, so "-long" counts as l. Unknown letters are kept
            // here and ignored by ApplyOption.
            reading.options.push_back({letter, ""});
            continue;
        }
        if (token.size() < 2 || token[1] != ':') {
            reading.syntaxError = true;
            return reading;
        }
        // Tokens ends a token before another option only after a blank, so the character removed
        // is that blank: "f:a@b " gives "a@b".
        if (i + 1 < tokens.size()) token.remove_suffix(1);
        reading.options.push_back({letter, std::string(token.size() > 2 ? token.substr(2) : "")});
    }
    return reading;
}

void ParseCommandLine(LPSTR commandLine) {
    CommandLineReading reading = ReadCommandLine(commandLine);
    for (CommandLineOption& option : reading.options) ApplyOption(option);
    if (reading.syntaxError) {
        MessageBeep(MB_ICONEXCLAMATION);
        MessageBox(0, "Syntax error in command line option.", "Kestrova Command Line Error",
                   MB_ICONEXCLAMATION);
        return;
    }
    // The Finger flag is tested first, so it decides when both are set.
    if (app.modeFlags & MODE_FINGER_ARG) {
        app.busy = 1;
        app.queryKind = 0;
        StartFinger();
    } else if (app.modeFlags & MODE_WHOIS_ARG) {
        app.busy = 1;
        app.queryKind = 1;
        StartWhois(app.queryUser.data(), app.queryHost.data());
    }
}
