// The task's Winsock state: whether WSAStartup ran, and the table that maps SOCKET handles
// (small numbers, never 0 or INVALID_SOCKET) to descriptors.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/internal/event_loop.h"
#include "platform/winsock.h"

namespace platform::net {

constexpr unsigned short kMaxSockets = 256;

struct SocketEntry {
    int fd = -1;
    bool blocking = true;  // Winsock's mode; the descriptor itself never blocks
    // WSAAsyncSelect
    HWND notifyWindow = 0;
    UINT notifyMessage = 0;
    long events = 0;
    bool watched = false;
    loop::WatchId watch = 0;
    bool readPosted = false;   // an FD_READ waits for its recv
    bool closePosted = false;  // FD_CLOSE went out: nothing more is posted
    // The Winsock error a reset ended the connection with; every later recv reports it.
    int endError = 0;
    bool stream = false;  // datagrams are received one by one, never read ahead
    // Received from the kernel, not yet by the program (platform/net/read_ahead.h).
    std::vector<char> readAhead;
    std::size_t readAheadAt = 0;
    std::size_t readAheadEnd = 0;
};

// Counted as Winsock counts WSAStartup calls; the last WSACleanup closes every socket.
bool Started();
void NoteStartup();
void NoteCleanup();

// Sets WSANOTINITIALISED and returns false before WSAStartup.
bool RequireStarted();

// Null (and WSAENOTSOCK set) for a handle that is not an open socket.
SocketEntry* FindSocket(SOCKET s);
// The same without touching the task's last error, for work done inside a wait.
SocketEntry* LookupSocket(SOCKET s);
// INVALID_SOCKET when the table is full. Handles are not reused at once, so that an event
// still queued for a closed socket does not name its successor.
SOCKET AddSocket(int fd);
// Stops its watch and closes its descriptor.
void RemoveSocket(SOCKET s);

}  // namespace platform::net
