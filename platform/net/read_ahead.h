// A socket's read-ahead: one system call takes up to 1 MiB from the kernel, as the fastest plain
// receive loop does, and the program's receives (1,600 bytes each for a reply) are served from
// it, as a Winsock stack serves them from buffers of its own. Readiness counts what it holds
// before what the kernel holds.
#pragma once

#include <cstddef>

#include "platform/net/socket_table.h"

namespace platform::net {

// What recv hands out: up to `length` bytes, from the read-ahead, which is refilled from the
// descriptor when empty. Returns as os::ReceiveSome does (0 at the end of the stream).
long ReceiveBuffered(SocketEntry& entry, char* buffer, std::size_t length, bool peek, int* error);

bool HasReadAhead(const SocketEntry& entry);

}  // namespace platform::net
