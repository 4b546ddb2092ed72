// A loopback port where nothing listens, held for the fixture's life so that no other test's
// server can take it: connecting to it is refused.
#pragma once

#include <cstdint>

namespace testsupport {

class ClosedPort {
public:
    ClosedPort();
    ~ClosedPort();
    ClosedPort(const ClosedPort&) = delete;
    ClosedPort& operator=(const ClosedPort&) = delete;

    std::uint16_t port() const { return port_; }

private:
    int fd_ = -1;
    std::uint16_t port_ = 0;
};

}  // namespace testsupport
