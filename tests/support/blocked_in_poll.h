// Whether a thread or a process (by its id) has come to rest in poll(): an event loop with
// nothing left to do waits there, so this is the moment its start-up or its last step is over.
#pragma once

#include <sys/types.h>

#include <chrono>

namespace testsupport {

// True once `id` (a process, or a thread of this or another process) is blocked in poll() or
// ppoll(), looked at every millisecond; false when the timeout passed first.
bool WaitUntilBlockedInPoll(pid_t id, std::chrono::milliseconds timeout = std::chrono::seconds(10));

}  // namespace testsupport
