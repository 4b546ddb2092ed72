// WSAAsyncSelect's events: one FD_READ while unread data waits and none is outstanding, and
// one FD_CLOSE, after the data before it has been read.
#pragma once

#include "platform/net/socket_table.h"

namespace platform::net {

// recv makes the socket eligible for its next FD_READ.
void RearmRead(SocketEntry& entry);

}  // namespace platform::net
