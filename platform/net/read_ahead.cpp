/*
 * Serves stream receives from a per-socket buffer and asks the kernel for more only when that
 * buffer is empty, so one receive never joins old bytes with new ones. Datagram and zero-length
 * receives bypass it.
 */
#include "platform/net/read_ahead.h"

#include <algorithm>
#include <cstring>

#include "platform/net/posix_socket.h"

namespace platform::net {
namespace {
constexpr std::size_t kReadAheadSize = 1024 * 1024;
}  // namespace

bool HasReadAhead(const SocketEntry& entry) {
    return entry.readAheadAt < entry.readAheadEnd;
}

long ReceiveBuffered(SocketEntry& entry, char* buffer, std::size_t length, bool peek, int* error) {
    if (length == 0 || !entry.stream) return os::ReceiveSome(entry.fd, buffer, length, peek, error);
    if (!HasReadAhead(entry)) {
        entry.readAhead.resize(kReadAheadSize);
        // The refill takes bytes from the kernel even for a peek; they survive because a peek
        // leaves readAheadAt where it is. On 0 or -1 the offsets stay equal, so the buffer still
        // counts as empty.
        long n = os::ReceiveSome(entry.fd, entry.readAhead.data(), kReadAheadSize, false, error);
        if (n <= 0) return n;
        entry.readAheadAt = 0;
        entry.readAheadEnd = static_cast<std::size_t>(n);
    }
    std::size_t taken = std::min(length, entry.readAheadEnd - entry.readAheadAt);
    std::memcpy(buffer, entry.readAhead.data() + entry.readAheadAt, taken);
    if (!peek) entry.readAheadAt += taken;
    return static_cast<long>(taken);
}

}  // namespace platform::net
