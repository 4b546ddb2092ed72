#include "tests/support/closed_port.h"

#include <unistd.h>

#include "tests/support/loopback_socket.h"

namespace testsupport {

// Bound but never listening: the kernel answers a connection attempt with a reset.
ClosedPort::ClosedPort() {
    fd_ = BindLoopbackSocket(0, -1, &port_, "closed port");
}

ClosedPort::~ClosedPort() {
    ::close(fd_);
}

}  // namespace testsupport
