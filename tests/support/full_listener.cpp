#include "tests/support/full_listener.h"

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "tests/support/loopback_socket.h"

namespace testsupport {

// A backlog of 0 holds one connection nobody accepts; the fillers take it and then some.
FullListener::FullListener() {
    listener_ = BindLoopbackSocket(0, 0, &port_, "full listener");
    for (int& filler : fillers_) filler = ConnectLoopback(port_, SOCK_NONBLOCK);
    // Let the handshakes that fit complete before anyone else knocks.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

FullListener::~FullListener() {
    for (int filler : fillers_)
        if (filler >= 0) ::close(filler);
    ::close(listener_);
}

}  // namespace testsupport
