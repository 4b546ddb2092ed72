/*
 * Wraps the POSIX socket calls and hands failures back as errno values, not Winsock numbers.
 * Sockets are opened non-blocking, so a connect is started by one call, can be waited for with
 * ReadyEvents and is settled by ConnectResult. Sending, receiving and polling start again when a
 * signal interrupts them.
 */
#include "platform/net/posix_socket.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform::net::os {

int OpenInternetSocket(bool ipv6, bool datagram, int protocol, int* error) {
    int type = (datagram ? SOCK_DGRAM : SOCK_STREAM) | SOCK_NONBLOCK | SOCK_CLOEXEC;
    int fd = ::socket(ipv6 ? AF_INET6 : AF_INET, type, protocol);
    if (fd < 0) *error = errno;
    return fd;
}

void CloseDescriptor(int fd) {
    ::close(fd);
}

int StartConnect(int fd, std::uint32_t addressNetworkOrder, std::uint16_t portNetworkOrder) {
    sockaddr_in address;
    std::memset(&address, 0, sizeof address);
    address.sin_family = AF_INET;
    address.sin_port = portNetworkOrder;
    address.sin_addr.s_addr = addressNetworkOrder;
    // EINPROGRESS is the normal answer for a connection still being set up, not a failure.
    return ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 ? 0 : errno;
}

int StartConnect6(int fd, const unsigned char (&address)[16], std::uint32_t scope,
                  std::uint16_t portNetworkOrder) {
    sockaddr_in6 target;
    std::memset(&target, 0, sizeof target);
    target.sin6_family = AF_INET6;
    target.sin6_port = portNetworkOrder;
    std::memcpy(&target.sin6_addr, address, sizeof address);
    target.sin6_scope_id = scope;
    return ::connect(fd, reinterpret_cast<const sockaddr*>(&target), sizeof target) == 0 ? 0 : errno;
}

// Reading SO_ERROR also clears it, so a pending error is seen once and the caller has to keep it.
int ConnectResult(int fd) {
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) return errno;
    return error;
}

long SendSome(int fd, const char* data, std::size_t size, int* error) {
    ssize_t n;
    do {
        // MSG_NOSIGNAL turns a broken connection into EPIPE; otherwise SIGPIPE could end the
        // process.
        n = ::send(fd, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
    } while (n < 0 && errno == EINTR);
    if (n < 0) *error = errno == EWOULDBLOCK ? EAGAIN : errno;
    return n;
}

long ReceiveSome(int fd, char* data, std::size_t size, bool peek, int* error) {
    ssize_t n;
    do {
        n = ::recv(fd, data, size, MSG_DONTWAIT | (peek ? MSG_PEEK : 0));
    } while (n < 0 && errno == EINTR);
    if (n < 0) *error = errno == EWOULDBLOCK ? EAGAIN : errno;
    return n;
}

// Looks at one byte without consuming it, so a later receive still gets it. `*error` is set only
// when the receive fails, which includes EAGAIN for Nothing.
ReadState PeekReadState(int fd, int* error) {
    char byte;
    long n = ReceiveSome(fd, &byte, 1, true, error);
    if (n > 0) return ReadState::Data;
    if (n == 0) return ReadState::EndOfStream;
    return *error == EAGAIN ? ReadState::Nothing : ReadState::Failed;
}

// The zero timeout makes this a check, not a wait. POLLERR and POLLHUP can come back unasked, so a
// non-zero result may mean failure.
short ReadyEvents(int fd, short events) {
    pollfd p{fd, events, 0};
    int n;
    do {
        n = ::poll(&p, 1, 0);
    } while (n < 0 && errno == EINTR);
    return n > 0 ? p.revents : 0;
}

}  // namespace platform::net::os
