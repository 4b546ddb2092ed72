// A loopback port whose listen queue is full: the kernel drops further handshakes, so a connect
// to it waits (until its own time-out) instead of completing or being refused.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>

namespace testsupport {

class FullListener {
public:
    FullListener();
    ~FullListener();
    FullListener(const FullListener&) = delete;
    FullListener& operator=(const FullListener&) = delete;

    std::uint16_t port() const { return port_; }

    // True once process `pid` has a connection to the port under way (its handshake sent, never
    // answered: the process waits inside its connect), within the timeout.
    bool WaitForConnectFrom(pid_t pid, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

private:
    void CloseAll();

    int listener_ = -1;
    int fillers_[3] = {-1, -1, -1};
    std::uint16_t port_ = 0;
};

}  // namespace testsupport
