// A loopback port whose listen queue is full: the kernel drops further handshakes, so a connect
// to it waits (until its own time-out) instead of completing or being refused.
#pragma once

#include <cstdint>

namespace testsupport {

class FullListener {
public:
    FullListener();
    ~FullListener();
    FullListener(const FullListener&) = delete;
    FullListener& operator=(const FullListener&) = delete;

    std::uint16_t port() const { return port_; }

private:
    int listener_ = -1;
    int fillers_[3] = {-1, -1, -1};
    std::uint16_t port_ = 0;
};

}  // namespace testsupport
