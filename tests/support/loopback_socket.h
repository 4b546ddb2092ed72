// A TCP socket on 127.0.0.1 at a port the kernel picks: the start of every loopback fixture.
#pragma once

#include <cstdint>
#include <string>

namespace testsupport {

// Bound, and listening with `backlog` unless it is negative. `socketFlags` are added to the
// socket type (SOCK_NONBLOCK, …; SOCK_CLOEXEC always). Throws std::runtime_error naming `owner`.
int BindLoopbackSocket(int socketFlags, int backlog, std::uint16_t* port, const char* owner);
// The same on another loopback address ("::1", "127.0.0.2", …) and, unless *port is 0, at that
// port (SO_REUSEADDR, so that several loopback addresses can share one port). An IPv6 socket
// takes IPv6 connections only.
int BindLoopbackSocketAt(const std::string& address, int socketFlags, int backlog, std::uint16_t* port,
                         const char* owner);

// A connection attempt to 127.0.0.1:port from a fresh socket with those flags; the descriptor,
// or -1.
int ConnectLoopback(std::uint16_t port, int socketFlags);

}  // namespace testsupport
