// socket, connect, send, recv and closesocket. A blocking-mode socket's connect, send and
// recv wait through the blocking hook; once WSAAsyncSelect made it non-blocking they fail
// with WSAEWOULDBLOCK instead of waiting.
#include <poll.h>

#include <cerrno>
#include <cstring>

#include "platform/net/async_select.h"
#include "platform/net/blocking_call.h"
#include "platform/net/error_map.h"
#include "platform/net/posix_socket.h"
#include "platform/net/read_ahead.h"
#include "platform/net/socket_table.h"
#include "platform/winsock.h"

namespace {

using platform::net::BlockingCall;
using platform::net::SocketEntry;

// The fixed result lets a caller set the error and return in one statement. Where a SOCKET is
// returned, the comma operator drops it in favour of INVALID_SOCKET.
int Fail(int error) {
    WSASetLastError(error);
    return SOCKET_ERROR;
}

// EAGAIN is translated here and not by the general map; connect also passes it in to stand for a
// connection still being made.
int FailFromErrno(int error) {
    return Fail(error == EAGAIN ? WSAEWOULDBLOCK : platform::net::WinsockErrorFromErrno(error));
}

SocketEntry* OpenSocket(SOCKET s) {
    if (!platform::net::RequireStarted()) return nullptr;
    return platform::net::FindSocket(s);
}

}  // namespace

SOCKET socket(int family, int type, int protocol) {
    if (!platform::net::RequireStarted()) return INVALID_SOCKET;
    if (family != AF_INET && family != AF_INET6) return Fail(WSAEAFNOSUPPORT), INVALID_SOCKET;
    if (type != SOCK_STREAM && type != SOCK_DGRAM) return Fail(WSAESOCKTNOSUPPORT), INVALID_SOCKET;
    int expected = type == SOCK_STREAM ? IPPROTO_TCP : IPPROTO_UDP;
    // Protocol 0 leaves the choice to the type. SOCK_STREAM with IPPROTO_UDP is a known protocol
    // of the wrong type, WSAEPROTOTYPE; a number that is neither TCP nor UDP gives
    // WSAEPROTONOSUPPORT.
    if (protocol != 0 && protocol != expected) {
        bool known = protocol == IPPROTO_TCP || protocol == IPPROTO_UDP;
        return Fail(known ? WSAEPROTOTYPE : WSAEPROTONOSUPPORT), INVALID_SOCKET;
    }
    int error = 0;
    int fd = platform::net::os::OpenInternetSocket(family == AF_INET6, type == SOCK_DGRAM, protocol, &error);
    if (fd < 0) return FailFromErrno(error), INVALID_SOCKET;
    SOCKET s = platform::net::AddSocket(fd);
    if (s == INVALID_SOCKET) {
        // The table did not take the descriptor, so it would leak if it were not closed here.
        platform::net::os::CloseDescriptor(fd);
        return Fail(WSAEMFILE), INVALID_SOCKET;
    }
    // The handle was added just above, so the lookup cannot give null. The flag is what lets recv
    // read ahead on this socket.
    platform::net::FindSocket(s)->stream = type == SOCK_STREAM;
    return s;
}

int connect(SOCKET s, const sockaddr* address, int length) {
    SocketEntry* entry = OpenSocket(s);
    if (!entry) return SOCKET_ERROR;
    // The IPv4 size is required before sa_family is read; only then is it known whether the larger
    // IPv6 size must be there too.
    if (!address || length < static_cast<int>(sizeof(sockaddr_in))) return Fail(WSAEFAULT);
    bool ipv6 = address->sa_family == AF_INET6;
    if (ipv6 && length < static_cast<int>(sizeof(sockaddr_in6))) return Fail(WSAEFAULT);
    if (!ipv6 && address->sa_family != AF_INET) return Fail(WSAEAFNOSUPPORT);
    // Copied, not cast, so the caller's address needs no particular alignment. Address and port
    // stay in network byte order throughout.
    sockaddr_in target{};
    sockaddr_in6 target6{};
    if (ipv6)
        std::memcpy(&target6, address, sizeof target6);
    else
        std::memcpy(&target, address, sizeof target);
    auto start = [&](int fd) {
        if (ipv6)
            return platform::net::os::StartConnect6(fd, target6.sin6_addr.s6_addr, target6.sin6_scope_id,
                                                    target6.sin6_port);
        return platform::net::os::StartConnect(fd, target.sin_addr.s_addr, target.sin_port);
    };

    // Taken out of the entry now because the wait below dispatches messages; after it only this
    // copy is used. It stays open meanwhile, since closesocket and WSACleanup refuse while this
    // call waits.
    int fd = entry->fd;
    if (!entry->blocking) {
        int error = start(fd);
        // A connection still being made is reported as WSAEWOULDBLOCK, and the attempt goes on in
        // the kernel.
        return error == 0 ? 0 : FailFromErrno(error == EINPROGRESS ? EAGAIN : error);
    }
    BlockingCall call(s);
    if (!call.Claimed()) return SOCKET_ERROR;
    int error = start(fd);
    if (error == EINPROGRESS) {
        if (!call.WaitFor(fd, POLLOUT)) return SOCKET_ERROR;
        // Becoming writable shows only that the attempt has ended; the socket's own error tells
        // whether it connected.
        error = platform::net::os::ConnectResult(fd);
    }
    return error == 0 ? 0 : FailFromErrno(error);
}

int send(SOCKET s, const char* buffer, int length, int flags) {
    SocketEntry* entry = OpenSocket(s);
    if (!entry) return SOCKET_ERROR;
    if (length < 0) return Fail(WSAEINVAL);
    if (!buffer && length > 0) return Fail(WSAEFAULT);
    if (flags != 0) return Fail(WSAEOPNOTSUPP);

    int fd = entry->fd;
    int error = 0;
    if (!entry->blocking) {
        // One attempt only: the count may be less than length, and sending the rest is up to the
        // program.
        long n = platform::net::os::SendSome(fd, buffer, static_cast<std::size_t>(length), &error);
        return n >= 0 ? static_cast<int>(n) : FailFromErrno(error);
    }
    BlockingCall call(s);
    if (!call.Claimed()) return SOCKET_ERROR;
    int sent = 0;
    // A blocking send goes on until the kernel has taken everything. Of 10,000 bytes it may take
    // 6,000, then report EAGAIN; the loop waits for room and offers the last 4,000 from buffer +
    // sent.
    while (sent < length) {
        long n =
            platform::net::os::SendSome(fd, buffer + sent, static_cast<std::size_t>(length - sent), &error);
        if (n >= 0) {
            sent += static_cast<int>(n);
            continue;
        }
        if (error != EAGAIN) return FailFromErrno(error);
        if (!call.WaitFor(fd, POLLOUT)) return SOCKET_ERROR;
    }
    return sent;
}

int recv(SOCKET s, char* buffer, int length, int flags) {
    SocketEntry* entry = OpenSocket(s);
    if (!entry) return SOCKET_ERROR;
    if (length < 0) return Fail(WSAEINVAL);
    if (!buffer && length > 0) return Fail(WSAEFAULT);
    if (flags & ~MSG_PEEK) return Fail(WSAEOPNOTSUPP);
    bool peek = (flags & MSG_PEEK) != 0;

    // A peek takes nothing, so it does not count as the recv that a posted FD_READ waits for.
    if (!peek) platform::net::RearmRead(*entry);
    // Kept in the entry because the kernel reports a reset only once; a further read would look
    // like an ordinary end of stream.
    if (entry->endError) return Fail(entry->endError);
    int fd = entry->fd;
    int error = 0;
    if (!entry->blocking) {
        long n =
            platform::net::ReceiveBuffered(*entry, buffer, static_cast<std::size_t>(length), peek, &error);
        // Bytes left in the read-ahead do not make the descriptor readable, so watching it would
        // not reveal them.
        if (n > 0 && !peek) platform::net::AnnounceWhatRemains(s);
        return n >= 0 ? static_cast<int>(n) : FailFromErrno(error);
    }
    BlockingCall call(s);
    if (!call.Claimed()) return SOCKET_ERROR;
    for (;;) {
        // The wait dispatches messages: the entry is looked up again after it.
        entry = platform::net::LookupSocket(s);
        if (!entry) return Fail(WSAENOTSOCK);
        long n =
            platform::net::ReceiveBuffered(*entry, buffer, static_cast<std::size_t>(length), peek, &error);
        // Unlike send, the first count ends the call, even one below length; 0 is the end of the
        // stream.
        if (n >= 0) return static_cast<int>(n);
        if (error != EAGAIN) return FailFromErrno(error);
        // Reached only after EAGAIN, which for a stream means that the read-ahead is empty too, so
        // the poll cannot sleep over bytes already received.
        if (!call.WaitFor(fd, POLLIN)) return SOCKET_ERROR;
    }
}

int closesocket(SOCKET s) {
    if (!OpenSocket(s)) return SOCKET_ERROR;
    // The waiting call still polls this descriptor.
    if (platform::net::BlockingSocket() == s) return Fail(WSAEINPROGRESS);
    // Bytes still in the read-ahead are dropped with the entry.
    platform::net::RemoveSocket(s);
    return 0;
}
