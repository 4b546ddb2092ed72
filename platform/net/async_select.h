// WSAAsyncSelect's events: one FD_READ while unread data waits and none is outstanding, and
// one FD_CLOSE, after the data before it has been read.
#pragma once

#include "platform/net/socket_table.h"

namespace platform::net {

// recv makes the socket eligible for its next FD_READ.
void RearmRead(SocketEntry& entry);
// After a recv that took data: data that still waits gets its FD_READ at once, as
// Winsock posts it from inside recv, so a long reply is read ahead of painting and timers
// instead of one block per turn of the loop.
void AnnounceWhatRemains(SOCKET s);

}  // namespace platform::net
