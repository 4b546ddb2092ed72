#include "platform/net/async_select.h"

#include <poll.h>

#include "platform/net/blocking_call.h"
#include "platform/net/error_map.h"
#include "platform/net/posix_socket.h"
#include "platform/net/read_ahead.h"
#include "platform/window.h"
#include "platform/winsock.h"

namespace platform::net {
namespace {

constexpr long kSupportedEvents = FD_READ | FD_CLOSE;

void Post(SOCKET s, const SocketEntry& entry, long event, int error) {
    PostMessage(entry.notifyWindow, entry.notifyMessage, s,
                MAKELPARAM(static_cast<WORD>(event), static_cast<WORD>(error)));
}

// Runs from inside a wait whenever the descriptor is readable or failed. The watch is paused
// while an FD_READ is outstanding, so a level-triggered poll never spins.
void OnSocketReady(SOCKET s, short revents) {
    SocketEntry* entry = LookupSocket(s);
    if (!entry || !entry->watched || entry->closePosted) return;
    int error = 0;
    os::ReadState state = HasReadAhead(*entry) ? os::ReadState::Data : os::PeekReadState(entry->fd, &error);
    if (state == os::ReadState::Nothing && (revents & (POLLERR | POLLHUP))) {
        error = os::ConnectResult(entry->fd);
        state = error ? os::ReadState::Failed : os::ReadState::EndOfStream;
    }
    switch (state) {
        case os::ReadState::Nothing: return;
        case os::ReadState::Data:
            if ((entry->events & FD_READ) && !entry->readPosted) {
                entry->readPosted = true;
                Post(s, *entry, FD_READ, 0);
            }
            loop::SetFdWatchEvents(entry->watch, 0);
            return;
        case os::ReadState::EndOfStream:
        case os::ReadState::Failed:
            // Taking the error cleared it in the kernel: recv reports it from here on.
            entry->endError = state == os::ReadState::Failed ? WinsockErrorFromErrno(error) : 0;
            entry->closePosted = true;
            if (entry->events & FD_CLOSE) Post(s, *entry, FD_CLOSE, entry->endError);
            loop::SetFdWatchEvents(entry->watch, 0);
            return;
    }
}

void StopWatching(SocketEntry& entry) {
    if (entry.watched) loop::RemoveFdWatch(entry.watch);
    entry.watched = false;
    entry.notifyWindow = 0;
    entry.notifyMessage = 0;
    entry.events = 0;
}

}  // namespace

void AnnounceWhatRemains(SOCKET s) {
    SocketEntry* entry = LookupSocket(s);
    if (!entry || !entry->watched || entry->closePosted || entry->readPosted || !(entry->events & FD_READ))
        return;
    int error = 0;
    // The end of the stream and failures are still found by the loop's wait.
    if (!HasReadAhead(*entry) && os::PeekReadState(entry->fd, &error) != os::ReadState::Data) return;
    entry->readPosted = true;
    Post(s, *entry, FD_READ, 0);
    loop::SetFdWatchEvents(entry->watch, 0);
}

void RearmRead(SocketEntry& entry) {
    entry.readPosted = false;
    if (entry.watched && !entry.closePosted) loop::SetFdWatchEvents(entry.watch, POLLIN);
}

}  // namespace platform::net

int WSAAsyncSelect(SOCKET s, HWND hwnd, UINT msg, long events) {
    using namespace platform::net;
    if (!RequireStarted()) return SOCKET_ERROR;
    SocketEntry* entry = FindSocket(s);
    if (!entry) return SOCKET_ERROR;
    if (BlockingSocket() == s) {
        WSASetLastError(WSAEINPROGRESS);
        return SOCKET_ERROR;
    }
    // Only the events the programs ask for are delivered here.
    if ((events & ~kSupportedEvents) || (events && !IsWindow(hwnd))) {
        WSASetLastError(WSAEINVAL);
        return SOCKET_ERROR;
    }
    StopWatching(*entry);
    entry->blocking = false;
    entry->readPosted = false;
    entry->closePosted = false;
    if (events == 0) return 0;
    entry->notifyWindow = hwnd;
    entry->notifyMessage = msg;
    entry->events = events;
    entry->watch =
        platform::loop::AddFdWatch(entry->fd, POLLIN, [s](short revents) { OnSocketReady(s, revents); });
    entry->watched = true;
    // Data already taken from the kernel would never wake the wait.
    if (HasReadAhead(*entry)) AnnounceWhatRemains(s);
    return 0;
}
