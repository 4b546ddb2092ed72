// Runs a program as a child process and measures it: wall time from the start to its end, and
// what the kernel accounted to it (processor time, peak resident memory).
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

struct ChildResult {
    bool exitedNormally = false;
    int exitCode = -1;
    double seconds = 0;     // wall time from the start until the child had ended
    double cpuSeconds = 0;  // user and system time of the child
    double peakRssMiB = 0;
};

struct ChildOptions {
    std::vector<std::pair<std::string, std::string>> environment;  // added to ours or replacing
    std::string standardOutput = "/dev/null";
    std::string standardError = "/dev/null";
    std::string standardInput = "/dev/null";
    std::string workingDirectory;  // empty: ours
};

class ChildProcess {
public:
    // Starts `argv` (argv[0] is looked up in PATH); false when it could not be started.
    bool Start(const std::vector<std::string>& argv, const ChildOptions& options);
    void Signal(int signal) const;
    // Processor seconds used so far, from /proc; -1 when it cannot be read.
    double CpuSecondsSoFar() const;
    ChildResult Wait();
    pid_t Pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    std::chrono::steady_clock::time_point started_;
};

// Starts, waits and returns the result; a child that could not be started gives exitCode -1.
ChildResult RunChild(const std::vector<std::string>& argv, const ChildOptions& options = {});
