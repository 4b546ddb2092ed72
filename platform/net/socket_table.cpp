/*
 * Holds the startup count, the open sockets and the last handle given out in one function-local
 * static, used without a lock. AddSocket takes over a descriptor, and RemoveSocket or the last
 * NoteCleanup gives it up through Release.
 */
#include "platform/net/socket_table.h"

#include <map>

#include "platform/net/posix_socket.h"

namespace platform::net {
namespace {

struct WinsockState {
    int startups = 0;
    std::map<SOCKET, SocketEntry> sockets;
    SOCKET lastHandle = 0;
};

WinsockState& State() {
    static WinsockState state;
    return state;
}

void Release(SocketEntry& entry) {
    // The watch goes first: once closed, the descriptor's number may be given to the next file
    // opened.
    if (entry.watched) loop::RemoveFdWatch(entry.watch);
    os::CloseDescriptor(entry.fd);
}

}  // namespace

bool Started() {
    return State().startups > 0;
}

void NoteStartup() {
    ++State().startups;
}

void NoteCleanup() {
    WinsockState& state = State();
    if (--state.startups > 0) return;
    for (auto& [handle, entry] : state.sockets) Release(entry);
    state = WinsockState{};
}

bool RequireStarted() {
    if (Started()) return true;
    WSASetLastError(WSANOTINITIALISED);
    return false;
}

SocketEntry* LookupSocket(SOCKET s) {
    auto it = State().sockets.find(s);
    return it != State().sockets.end() ? &it->second : nullptr;
}

SocketEntry* FindSocket(SOCKET s) {
    SocketEntry* entry = LookupSocket(s);
    if (!entry) WSASetLastError(WSAENOTSOCK);
    return entry;
}

SOCKET AddSocket(int fd) {
    WinsockState& state = State();
    // On a full table the descriptor stays the caller's to close.
    if (state.sockets.size() >= kMaxSockets) return INVALID_SOCKET;
    SOCKET handle = state.lastHandle;
    do {
        // Counts on from the last handle, so closing 5 and opening again gives 6. After
        // INVALID_SOCKET - 1 it restarts at 1, skipping both reserved values.
        handle = handle >= INVALID_SOCKET - 1 ? 1 : handle + 1;
    } while (state.sockets.count(handle));
    state.lastHandle = handle;
    state.sockets[handle].fd = fd;
    return handle;
}

void RemoveSocket(SOCKET s) {
    auto it = State().sockets.find(s);
    if (it == State().sockets.end()) return;
    Release(it->second);
    State().sockets.erase(it);
}

}  // namespace platform::net
