/*
 * Runs a command under strace and steps it through the places where it is stopped by SIGSTOP. The
 * constructor forks the tracer; the stops are counted in the tracer's log, and the traced
 * process's id comes from a file. A stop is pending while the log shows more of them than have
 * been woken. A caller can wait for one, act while the process stands still, then let it run to
 * its end.
 */
#include "tests/support/stopped_under_strace.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <utility>

#include "tests/support/exec_words.h"
#include "tests/support/temp_directory.h"

namespace testsupport {
namespace {
// How many times the tracer's log says its process stopped.
int Stops(const std::string& log) {
    std::string text = ReadFileBytes(log);
    int stops = 0;
    for (std::string::size_type at = 0; (at = text.find("--- stopped by SIGSTOP", at)) != std::string::npos;
         ++at)
        ++stops;
    return stops;
}
}  // namespace

// Tries a real trace, so a missing strace and a refusal to trace both give false.
bool CanTrace() {
    return std::system("strace -qq -o /dev/null true 2>/dev/null") == 0;
}

StoppedUnderStrace::StoppedUnderStrace(const std::vector<std::string>& straceOptions,
                                       const std::vector<std::string>& command, std::string log,
                                       std::string pidFile)
    : log_(std::move(log)), pidFile_(std::move(pidFile)) {
    std::vector<std::string> words = {"strace", "-qq", "-o", log_};
    words.insert(words.end(), straceOptions.begin(), straceOptions.end());
    words.insert(words.end(), command.begin(), command.end());
    tracer_ = fork();
    if (tracer_ == 0) testsupport::ExecWords(words);
}

StoppedUnderStrace::~StoppedUnderStrace() {
    // Once RunToEnd has reaped the tracer, its id may belong to another process and must not be
    // signalled.
    if (ended_ || tracer_ <= 0) return;
    // Killing the tracer alone could leave the traced process behind, still stopped.
    if (traced_ > 0) kill(traced_, SIGKILL);
    kill(tracer_, SIGKILL);
    waitpid(tracer_, nullptr, 0);
}

bool StoppedUnderStrace::Noted() {
    if (traced_ > 0) return true;
    std::string id = ReadFileBytes(pidFile_);
    // The newline shows that the id is complete; without it, "12" could be the start of "1234".
    if (id.empty() || id.back() != '\n') return false;
    traced_ = static_cast<pid_t>(std::stol(id));
    return traced_ > 0;
}

bool StoppedUnderStrace::WaitForStop() {
    // Gives up after 1000 tries 10 ms apart, ten seconds or a little more.
    for (int i = 0; i < 1000; ++i) {
        if (Noted() && Stops(log_) > woken_) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

int StoppedUnderStrace::RunToEnd() {
    for (;;) {
        int status = 0;
        if (waitpid(tracer_, &status, WNOHANG) == tracer_) {
            ended_ = true;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        if (Noted() && Stops(log_) > woken_) {
            // Counts this stop as answered, so the same log line does not bring a second SIGCONT
            // on the next round.
            ++woken_;
            kill(traced_, SIGCONT);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace testsupport
