// The task's one blocking Winsock call and the default blocking hook that keeps dispatching
// the task's messages while it waits.
#pragma once

#include "platform/internal/event_loop.h"
#include "platform/winsock.h"

namespace platform::net {

class BlockingCall {
public:
    // Claims the task's blocking slot for a call on `s` (0: no socket); fails with
    // WSAEINPROGRESS while another blocking call is in progress.
    explicit BlockingCall(SOCKET s = 0);
    ~BlockingCall();
    BlockingCall(const BlockingCall&) = delete;
    BlockingCall& operator=(const BlockingCall&) = delete;

    bool Claimed() const { return claimed_; }

    // Runs the hook until `fd` shows one of `events`: true then; false (WSAEINTR set) once
    // WSACancelBlockingCall was called from a message handled meanwhile.
    bool WaitFor(int fd, short events);

private:
    // A blocking call waits on the world in real time: no virtual timer tick may land inside it.
    loop::VirtualClockHold clockHold_;
    bool claimed_ = false;
    bool sawQuit_ = false;
    int quitCode_ = 0;
};

bool BlockingInProgress();
SOCKET BlockingSocket();    // the socket of the call in progress, 0 for none
bool CancelBlockingCall();  // false when no call is in progress

}  // namespace platform::net
