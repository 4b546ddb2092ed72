#include "platform/net/blocking_call.h"

#include "platform/internal/event_loop.h"
#include "platform/net/posix_socket.h"
#include "platform/window.h"

namespace platform::net {
namespace {

struct BlockingState {
    bool inProgress = false;
    bool cancelled = false;
    SOCKET socket = 0;
};

BlockingState& State() {
    static BlockingState state;
    return state;
}

}  // namespace

BlockingCall::BlockingCall(SOCKET s) {
    BlockingState& state = State();
    if (state.inProgress) {
        WSASetLastError(WSAEINPROGRESS);
        return;
    }
    state = BlockingState{true, false, s};
    claimed_ = true;
}

BlockingCall::~BlockingCall() {
    if (!claimed_) return;
    State() = BlockingState{};
    // The hook took the quit message off the queue; it belongs to the loop around the call.
    if (sawQuit_) PostQuitMessage(quitCode_);
}

bool BlockingCall::WaitFor(int fd, short events) {
    BlockingState& state = State();
    for (;;) {
        MSG msg;
        while (!state.cancelled && !loop::EndRequested() && PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                sawQuit_ = true;
                quitCode_ = static_cast<int>(msg.wParam);
                continue;
            }
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        // A program asked to end (a signal, the display lost) must not stay in a send that a
        // peer never reads, or a connect that never completes.
        if (state.cancelled || loop::EndRequested()) {
            WSASetLastError(WSAEINTR);
            return false;
        }
        if (os::ReadyEvents(fd, events)) return true;
        pollfd own{fd, events, 0};
        loop::WaitForWork(&own, 1, -1);
    }
}

bool BlockingInProgress() {
    return State().inProgress;
}

SOCKET BlockingSocket() {
    return State().inProgress ? State().socket : 0;
}

bool CancelBlockingCall() {
    if (!State().inProgress) return false;
    State().cancelled = true;
    return true;
}

}  // namespace platform::net
