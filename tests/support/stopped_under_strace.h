// A program run under strace with SIGSTOP injected as chosen system calls return, so that a test
// can hold it at an exact point (a file just opened, a lock just tried) and let it go on later.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace testsupport {

// True when strace can trace here.
bool CanTrace();

class StoppedUnderStrace {
public:
    // Starts `command` (a program and its arguments) under strace with `straceOptions` (the -P, -e
    // trace= and -e inject=...:signal=SIGSTOP options), its log in `log`. The command must note its
    // process id, ended by a line break, in `pidFile` before it makes a stopping call.
    StoppedUnderStrace(const std::vector<std::string>& straceOptions, const std::vector<std::string>& command,
                       std::string log, std::string pidFile);
    ~StoppedUnderStrace();  // kills what still runs
    StoppedUnderStrace(const StoppedUnderStrace&) = delete;
    StoppedUnderStrace& operator=(const StoppedUnderStrace&) = delete;

    // Until it has stopped once more than it was woken; false when that does not come.
    bool WaitForStop();
    // Wakes it at each stop until it ends; its exit status (-1 for a signal).
    int RunToEnd();

private:
    bool Noted();  // the traced process's id is known

    pid_t tracer_ = 0;
    pid_t traced_ = 0;
    std::string log_;
    std::string pidFile_;
    int woken_ = 0;
    bool ended_ = false;
};

}  // namespace testsupport
