/*
 * Opens the TCP sockets that loopback fixtures listen on and connect with. Binding runs through
 * one function that serves IPv4 and IPv6, picks the family from the address text and throws on
 * failure, while connecting reports failure as -1. The port pointer carries the wanted port in and
 * the bound port out.
 */
#include "tests/support/loopback_socket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

namespace testsupport {
namespace {

sockaddr_in LoopbackAddress(std::uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    return address;
}

}  // namespace

int BindLoopbackSocket(int socketFlags, int backlog, std::uint16_t* port, const char* owner) {
    *port = 0;
    return BindLoopbackSocketAt("127.0.0.1", socketFlags, backlog, port, owner);
}

int BindLoopbackSocketAt(const std::string& text, int socketFlags, int backlog, std::uint16_t* port,
                         const char* owner) {
    sockaddr_storage address{};
    socklen_t length = 0;
    bool ipv6 = text.find(':') != std::string::npos;
    if (ipv6) {
        auto* a = reinterpret_cast<sockaddr_in6*>(&address);
        a->sin6_family = AF_INET6;
        a->sin6_port = htons(*port);
        length = sizeof *a;
        if (::inet_pton(AF_INET6, text.c_str(), &a->sin6_addr) != 1) length = 0;
    } else {
        auto* a = reinterpret_cast<sockaddr_in*>(&address);
        a->sin_family = AF_INET;
        a->sin_port = htons(*port);
        length = sizeof *a;
        if (::inet_pton(AF_INET, text.c_str(), &a->sin_addr) != 1) length = 0;
    }
    // A length of 0 marks text that inet_pton refused: no socket is made, and the -1 leads to the
    // shared failure path below.
    int fd = length ? ::socket(ipv6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC | socketFlags, 0) : -1;
    int one = 1;
    if (fd >= 0 && ipv6) ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &one, sizeof one);
    if (fd >= 0 && *port != 0) ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    // getsockname comes last because it overwrites the address with the bound one, so a request
    // for port 0 ends with the kernel's choice in *port.
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        (backlog >= 0 && ::listen(fd, backlog) != 0) ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (fd >= 0) ::close(fd);
        throw std::runtime_error(std::string(owner) + ": cannot bind " + text);
    }
    *port = ntohs(ipv6 ? reinterpret_cast<sockaddr_in6*>(&address)->sin6_port
                       : reinterpret_cast<sockaddr_in*>(&address)->sin_port);
    return fd;
}

// Gives -1 only when no socket could be made; a refused connection still yields a descriptor,
// which the caller must close.
int ConnectLoopback(std::uint16_t port, int socketFlags) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | socketFlags, 0);
    if (fd < 0) return -1;
    sockaddr_in address = LoopbackAddress(port);
    // A non-blocking attempt is still under way here; the caller learns the outcome from the socket.
    (void)::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    return fd;
}

}  // namespace testsupport
