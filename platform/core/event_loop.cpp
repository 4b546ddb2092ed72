// The one wait under every message loop: a single poll() over the backend, the watched
// descriptors, the signal pipe and the caller's descriptors, bounded by the next due timer.
#include "platform/internal/event_loop.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/core/input_queue.h"
#include "platform/core/message_queue.h"
#include "platform/core/timers.h"
#include "platform/core/window_store.h"
#include "platform/internal/deferred_text.h"
#include "platform/program.h"

namespace platform::loop {
namespace {

struct FdWatch {
    WatchId id;
    int fd;
    short events;
    std::function<void(short)> onReady;
    bool awaitsAnswer;
};

std::vector<FdWatch>& Watches() {
    static std::vector<FdWatch> watches;
    return watches;
}

int signalPipe[2] = {-1, -1};
volatile sig_atomic_t lastTerminationSignal = 0;

void OnTerminationSignal(int signal) {
    int saved = errno;
    lastTerminationSignal = signal;
    char byte = 1;
    [[maybe_unused]] ssize_t n = write(signalPipe[1], &byte, 1);
    errno = saved;
}

// How long an armed descriptor may keep virtual time waiting for its answer.
constexpr int kIoGraceMs = 500;

bool ArmedWatches() {
    for (const FdWatch& w : Watches())
        if (w.events != 0 && w.awaitsAnswer) return true;
    return false;
}

IdleHook& TheIdleHook() {
    static IdleHook hook = nullptr;
    return hook;
}

int Shorter(int a, int b) {
    if (a < 0) return b;
    if (b < 0) return a;
    return std::min(a, b);
}

}  // namespace

void RegisterIdleHook(IdleHook hook) {
    TheIdleHook() = hook;
}

bool HasIdleHook() {
    return TheIdleHook() != nullptr;
}

WatchId AddFdWatch(int fd, short events, std::function<void(short revents)> onReady, bool awaitsAnswer) {
    static WatchId next = 1;
    Watches().push_back({next, fd, events, std::move(onReady), awaitsAnswer});
    return next++;
}

void SetFdWatchEvents(WatchId id, short events) {
    for (FdWatch& w : Watches())
        if (w.id == id) w.events = events;
}

void RemoveFdWatch(WatchId id) {
    auto& watches = Watches();
    watches.erase(
        std::remove_if(watches.begin(), watches.end(), [id](const FdWatch& w) { return w.id == id; }),
        watches.end());
}

void CatchTerminationSignals() {
    if (signalPipe[0] >= 0) return;
    if (pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    // A closed terminal or a logout ends the program as cleanly as a request to end.
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
    // A write to a connection whose other end is gone (the display server's) must fail, not end
    // the program. A handler, unlike SIG_IGN, is not passed on to the programs it starts.
    struct sigaction ignore {};
    ignore.sa_handler = [](int) {};
    sigemptyset(&ignore.sa_mask);
    ignore.sa_flags = SA_RESTART;
    sigaction(SIGPIPE, &ignore, nullptr);
}

void WaitForWork(pollfd* extra, int extraCount, int timeoutMs) {
    if (platform::wm::MessageAvailable()) return;
    WaitPastQueue(extra, extraCount, timeoutMs);
}

void WaitPastQueue(pollfd* extra, int extraCount, int timeoutMs) {
    // Virtual time passes only when the program has nothing else to do; network under way (an armed
    // watch, or the caller's own descriptors) gets a moment of real time to answer first.
    bool tickAhead = VirtualTickAhead();
    if (tickAhead) {
        bool ioUnderWay = extraCount > 0 || ArmedWatches();
        if (!ioUnderWay) {
            StepVirtualClock();
            return;
        }
        if (timeoutMs == 0)
            tickAhead = false;
        else
            timeoutMs = Shorter(timeoutMs, kIoGraceMs);
    }
    if (IdleHook hook = TheIdleHook(); !tickAhead && hook) {
        int step = hook();
        if (step == 0) return;
        timeoutMs = Shorter(timeoutMs, step);
        if (platform::wm::MessageAvailable()) return;
    }
    backend::Backend& screen = backend::Current();
    if (screen.Lost()) EndForLostDisplay();
    timeoutMs = Shorter(timeoutMs, ServeEnd());
    platform::gdi::DrawDeferredText();
    screen.Flush();
    // Presenting may be what found the connection broken.
    if (screen.Lost()) return EndForLostDisplay();
    int graceMs = timeoutMs;
    // A timer due now is one the caller's filter left (else the queue would have ended the wait).
    if (int untilTimer = platform::wm::MsUntilNextTimer(); untilTimer > 0)
        timeoutMs = Shorter(timeoutMs, untilTimer);
    timeoutMs = Shorter(timeoutMs, screen.MsUntilFrame());
    // Only a grace waited out in full lets virtual time move on.
    if (timeoutMs < graceMs) tickAhead = false;

    std::vector<pollfd> fds;
    int backendFd = screen.EventFd();
    if (backendFd >= 0) fds.push_back({backendFd, POLLIN, 0});
    if (signalPipe[0] >= 0) fds.push_back({signalPipe[0], POLLIN, 0});
    std::size_t firstWatch = fds.size();
    std::vector<WatchId> watchIds;
    for (const FdWatch& w : Watches()) {
        if (w.events == 0) continue;
        fds.push_back({w.fd, w.events, 0});
        watchIds.push_back(w.id);
    }
    std::size_t firstExtra = fds.size();
    for (int i = 0; i < extraCount; ++i) fds.push_back(extra[i]);

    int ready = poll(fds.data(), fds.size(), timeoutMs);
    if (ready == 0 && tickAhead) StepVirtualClock();
    if (ready <= 0) return;

    // The display server went away or hung up: nothing may read that connection again.
    if (backendFd >= 0 && (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL))) {
        screen.EventFdFailed();
        EndForLostDisplay();
        ServeEnd();
    }

    for (int i = 0; i < extraCount; ++i)
        extra[i].revents = fds[firstExtra + static_cast<std::size_t>(i)].revents;
    if (signalPipe[0] >= 0) {
        for (const pollfd& p : fds) {
            if (p.fd != signalPipe[0] || !(p.revents & POLLIN)) continue;
            char drain[16];
            while (read(signalPipe[0], drain, sizeof drain) > 0) {
            }
            RequestEnd();
            ServeEnd();
        }
    }
    // A callback may add or remove watches: look each one up again by id.
    for (std::size_t i = 0; i < watchIds.size(); ++i) {
        short revents = fds[firstWatch + i].revents;
        if (revents == 0) continue;
        for (const FdWatch& w : Watches()) {
            if (w.id != watchIds[i]) continue;
            auto onReady = w.onReady;
            onReady(revents);
            // A descriptor in error or hang-up stays ready: polled again it would never let the
            // wait sleep. Its owner heard of it; it may arm the watch again.
            if (revents & (POLLERR | POLLHUP | POLLNVAL)) SetFdWatchEvents(watchIds[i], 0);
            break;
        }
    }
}

}  // namespace platform::loop

namespace platform {
int TerminationSignal() {
    return loop::lastTerminationSignal;
}
}  // namespace platform
