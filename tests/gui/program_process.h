// A program of ours run on the test's display with the sdl backend, its standard output and
// standard error kept.
#pragma once

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

namespace guitest {

class ProgramProcess {
public:
    // Runs `path` with `arguments`, KESTROVA_BACKEND=sdl, SDL_VIDEODRIVER=x11, its settings and
    // its instance lock in `configHome`, and the extra environment given (an empty value removes
    // the variable).
    ProgramProcess(const std::string& path, const std::vector<std::string>& arguments,
                   const std::string& configHome,
                   const std::vector<std::pair<std::string, std::string>>& environment = {});
    ~ProgramProcess();  // stops it if it still runs
    ProgramProcess(const ProgramProcess&) = delete;
    ProgramProcess& operator=(const ProgramProcess&) = delete;

    pid_t pid() const { return pid_; }
    // Its exit code once it ended within timeoutMs; -1 if it is still running, -2 if a signal ended it.
    int WaitForExit(int timeoutMs);
    // What it wrote on standard output so far.
    std::string Output();
    // Its standard output once it holds a whole line, waiting up to timeoutMs for it.
    std::string WaitForOutputLine(int timeoutMs);
    // What it wrote on standard error so far.
    std::string Errors();

private:
    pid_t pid_ = -1;
    int output_ = -1, errors_ = -1;
    std::string collected_, collectedErrors_;
    int exitCode_ = -1;
};

}  // namespace guitest
