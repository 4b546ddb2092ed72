#include "tests/support/blocked_in_poll.h"

#include <sys/syscall.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

namespace testsupport {
namespace {

// /proc/ID/syscall starts with the number of the call the task is blocked in, or says "running".
bool InPoll(pid_t id) {
    std::ifstream file("/proc/" + std::to_string(id) + "/syscall");
    std::string call;
    if (!(file >> call) || call == "running") return false;
    long number = std::strtol(call.c_str(), nullptr, 10);
#ifdef SYS_poll
    if (number == SYS_poll) return true;
#endif
    return number == SYS_ppoll;
}

}  // namespace

bool WaitUntilBlockedInPoll(pid_t id, std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!InPoll(id)) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace testsupport
