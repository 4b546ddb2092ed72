/*
 * Runs a program as a child process and keeps what it writes. The constructor leaves the read ends
 * of two pipes and the child's pid, which the other methods share. Output and errors are drained
 * only when asked for, each call appending to text kept since the start, so they can still be read
 * after the child has ended. The exit status is collected once and remembered.
 */
#include "tests/gui/program_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace guitest {

ProgramProcess::ProgramProcess(const std::string& path, const std::vector<std::string>& arguments,
                               const std::string& configHome,
                               const std::vector<std::pair<std::string, std::string>>& environment) {
    int out[2], err[2];
    // Close-on-exec keeps the pipe's own descriptors out of the new program; the copies dup2 makes
    // below don't inherit the flag and stay open.
    if (pipe2(out, O_CLOEXEC) != 0) return;
    if (pipe2(err, O_CLOEXEC) != 0) {
        close(out[0]);
        close(out[1]);
        return;
    }
    pid_ = fork();
    if (pid_ == 0) {
        dup2(out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        setenv("KESTROVA_BACKEND", "sdl", 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
        // The instance lock lives there: tests running side by side must not see each other's program.
        setenv("XDG_RUNTIME_DIR", configHome.c_str(), 1);
        setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
        for (const auto& [name, value] : environment) {
            if (value.empty())
                unsetenv(name.c_str());
            else
                setenv(name.c_str(), value.c_str(), 1);
        }
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(path.c_str()));
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(path.c_str(), argv.data());
        // Reached only if execv failed; _exit skips the exit handlers and stdio buffers copied
        // from the parent, and WaitForExit then gives 127.
        _exit(127);
    }
    // While the parent held a write end, the pipes would never report their end.
    close(out[1]);
    close(err[1]);
    output_ = out[0];
    errors_ = err[0];
    fcntl(output_, F_SETFL, O_NONBLOCK);
    fcntl(errors_, F_SETFL, O_NONBLOCK);
}

ProgramProcess::~ProgramProcess() {
    // A zero timeout still reaps a child that has already ended; -1 also stands for one never
    // started, hence the check of pid_.
    if (WaitForExit(0) == -1 && pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (output_ >= 0) close(output_);
    if (errors_ >= 0) close(errors_);
}

int ProgramProcess::WaitForExit(int timeoutMs) {
    // A reaped pid may be reused by the system, so it is not waited for again.
    if (pid_ <= 0 || exitCode_ != -1) return exitCode_;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -2;
            return exitCode_;
        }
        if (std::chrono::steady_clock::now() >= deadline) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

namespace {

void Collect(int fd, std::string* collected) {
    char buffer[4096];
    ssize_t n;
    // Ends at the end of the pipe (0) or, as the descriptors don't block, when nothing is waiting
    // (-1).
    while (fd >= 0 && (n = read(fd, buffer, sizeof buffer)) > 0)
        collected->append(buffer, static_cast<std::size_t>(n));
}

}  // namespace

std::string ProgramProcess::Output() {
    Collect(output_, &collected_);
    return collected_;
}

std::string ProgramProcess::WaitForOutputLine(int timeoutMs) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Output().find('\n') == std::string::npos && output_ >= 0) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                          std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd readable{output_, POLLIN, 0};
        if (poll(&readable, 1, static_cast<int>(left.count())) <= 0) break;
        // A hangup with data left goes round once more to read it; without data, poll would return
        // at once until the deadline.
        if (readable.revents & (POLLHUP | POLLERR) && !(readable.revents & POLLIN)) break;
    }
    return collected_;
}

std::string ProgramProcess::Errors() {
    Collect(errors_, &collectedErrors_);
    return collectedErrors_;
}

}  // namespace guitest
