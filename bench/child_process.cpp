/*
 * Forks and execs a program, then reaps it with wait4, which yields the exit status and the
 * kernel's usage figures in one call. Start leaves the pid and the start time for the other
 * methods; Wait puts the pid back to -1, so a later Signal does nothing and a second Wait returns
 * a default result. A failed open, chdir or exec in the child appears as exit code 126 or 127, not
 * as false from Start.
 */
#include "child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

void Redirect(const std::string& path, int target, int flags) {
    int fd = open(path.c_str(), flags, 0644);
    // This is the forked child: _exit ends it without the exit handlers and stdio flushes
    // inherited from the parent.
    if (fd < 0) _exit(126);
    dup2(fd, target);
    close(fd);
}

double Seconds(const timeval& value) {
    return static_cast<double>(value.tv_sec) + value.tv_usec / 1e6;
}

}  // namespace

bool ChildProcess::Start(const std::vector<std::string>& argv, const ChildOptions& options) {
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    started_ = std::chrono::steady_clock::now();
    pid_ = fork();
    if (pid_ == 0) {
        for (const auto& [name, value] : options.environment) setenv(name.c_str(), value.c_str(), 1);
        // Done before the redirections, so relative paths in them are taken from the new
        // directory.
        if (!options.workingDirectory.empty() && chdir(options.workingDirectory.c_str()) != 0) _exit(126);
        Redirect(options.standardInput, STDIN_FILENO, O_RDONLY);
        Redirect(options.standardOutput, STDOUT_FILENO, O_WRONLY | O_CREAT | O_TRUNC);
        Redirect(options.standardError, STDERR_FILENO, O_WRONLY | O_CREAT | O_TRUNC);
        execvp(args[0], args.data());
        _exit(127);
    }
    return pid_ > 0;
}

void ChildProcess::Signal(int signal) const {
    if (pid_ > 0) kill(pid_, signal);
}

double ChildProcess::CpuSecondsSoFar() const {
    std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    // The command name may hold blanks; the fields after it are counted from its ")".
    std::string::size_type end = text.rfind(')');
    if (end == std::string::npos) return -1;
    // Skipping ") " makes field 3, the state, the first one read; 14 and 15 are user and system
    // time in clock ticks. 150 and 50 ticks at 100 per second give 2 s.
    std::istringstream fields(text.substr(end + 2));
    std::string field;
    double ticks = 0;
    for (int number = 3; number <= 15 && fields >> field; ++number)
        if (number == 14 || number == 15) ticks += std::strtod(field.c_str(), nullptr);
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

ChildResult ChildProcess::Wait() {
    ChildResult result;
    if (pid_ <= 0) return result;
    int status = 0;
    rusage usage{};
    while (wait4(pid_, &status, 0, &usage) < 0) {
    }
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    result.exitedNormally = WIFEXITED(status);
    // A child killed by a signal has no exit code and reports -1.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.cpuSeconds = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
    // Linux gives ru_maxrss in KiB.
    result.peakRssMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    pid_ = -1;
    return result;
}

ChildResult RunChild(const std::vector<std::string>& argv, const ChildOptions& options) {
    ChildProcess child;
    if (!child.Start(argv, options)) return {};
    return child.Wait();
}
