// --help and --version against every other command line.
#include "main_window/information_options.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// An empty exitCode means the arguments were not taken as an information option; printed stays
// empty when the output went to a named path.
struct Answer {
    std::optional<int> exitCode;
    std::string printed;
};

Answer AnswerFor(std::vector<std::string> arguments, const char* outputPath = nullptr) {
    // The program name goes in before any pointer is taken, since inserting moves the strings and
    // would leave argv dangling.
    arguments.insert(arguments.begin(), "kestrova");
    std::vector<char*> argv;
    argv.reserve(arguments.size());
    for (std::string& a : arguments) argv.push_back(a.data());
    std::FILE* out = outputPath ? std::fopen(outputPath, "w") : std::tmpfile();
    Answer answer;
    answer.exitCode = AnswerInformationOption(static_cast<int>(argv.size()), argv.data(), out);
    // Only the temporary file is open for reading too, and stdio needs the rewind between writing
    // and reading it.
    if (!outputPath) {
        std::rewind(out);
        char buffer[4096];
        std::size_t got = std::fread(buffer, 1, sizeof buffer, out);
        answer.printed.assign(buffer, got);
    }
    std::fclose(out);
    return answer;
}

TEST(InformationOptions, VersionIsOneLineAndHelpNamesEveryOptionAndTheSettingsFile) {
    Answer version = AnswerFor({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.printed, "Kestrova 1.7\n");

    Answer help = AnswerFor({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* part : {"-f:", "-w:", "-l ", "-n:", "-s:", "--help", "--version", "blank", "hyphen",
                             "kestrova/kestrova.ini", "XDG_CONFIG_HOME"})
        EXPECT_NE(help.printed.find(part), std::string::npos) << part;
    // Measures each line without its newline: "ab\ncd\n" gives 2 - 0, then 5 - 3. Text after the
    // last newline is not measured.
    for (std::size_t start = 0, end; (end = help.printed.find('\n', start)) != std::string::npos;
         start = end + 1)
        EXPECT_LE(end - start, 90u) << help.printed.substr(start, end - start);
}

TEST(InformationOptions, EveryOtherLineIsLeftToTheOptionScanner) {
    // The spelling must match exactly, case included, and the option must be the sole argument,
    // whether the extra one follows or precedes it.
    for (std::vector<std::string> line : std::vector<std::vector<std::string>>{
             {}, {"-help"}, {"--HELP"}, {"--helpme"}, {"--version", "-l"}, {"-f:host", "--help"}, {"--"}}) {
        Answer answer = AnswerFor(line);
        EXPECT_FALSE(answer.exitCode.has_value()) << (line.empty() ? "" : line[0]);
        EXPECT_EQ(answer.printed, "");
    }
}

TEST(InformationOptions, AnOutputThatCannotBeWrittenGivesExitCodeOne) {
    testing::internal::CaptureStderr();
    // /dev/full opens normally but fails writes with ENOSPC. Buffered output may meet that only
    // when flushed, so the failure must be found before AnswerFor closes the file.
    Answer answer = AnswerFor({"--help"}, "/dev/full");
    std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(answer.exitCode, 1);
    EXPECT_NE(errors.find("cannot write --help"), std::string::npos) << errors;
}

}  // namespace
