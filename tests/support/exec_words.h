// Runs a command given as words, looked up on PATH, in the process that calls it (a forked child):
// it returns never, ending with 127 when the command cannot be run.
#pragma once

#include <unistd.h>

#include <string>
#include <vector>

namespace testsupport {

[[noreturn]] inline void ExecWords(std::vector<std::string>& words) {
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
}

}  // namespace testsupport
