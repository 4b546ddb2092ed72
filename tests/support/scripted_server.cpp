/*
 * Plays scripted conversations with TCP clients. A script is a list of steps built by chained
 * calls; the server's accept thread starts one worker per connection, and the worker runs the
 * steps in order, then closes the socket. One mutex guards the recorded requests, the counters and
 * the stop flag, and one condition variable announces their changes. Blocking waits come in two
 * kinds, polls on a descriptor and waits on the condition variable, so stopping has to wake both
 * before the threads can be joined.
 */
#include "tests/support/scripted_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tests/support/loopback_socket.h"

namespace testsupport {
namespace {

// An address and port as the kernel's tables (/proc/net/tcp, tcp6) write them: the address's
// 32-bit words in hexadecimal as the machine holds them, then the port.
std::string TableAddress(const sockaddr_storage& address) {
    char text[64];
    if (address.ss_family == AF_INET6) {
        const auto& a = reinterpret_cast<const sockaddr_in6&>(address);
        std::uint32_t words[4];
        // Copied as whole words, without byte swapping, because the table prints the address words
        // in machine order.
        std::memcpy(words, &a.sin6_addr, sizeof words);
        std::snprintf(text, sizeof text, "%08X%08X%08X%08X:%04X", words[0], words[1], words[2], words[3],
                      ntohs(a.sin6_port));
    } else {
        const auto& a = reinterpret_cast<const sockaddr_in&>(address);
        std::snprintf(text, sizeof text, "%08X:%04X", a.sin_addr.s_addr, ntohs(a.sin_port));
    }
    return text;
}

// What the client's socket (the connection's other end, in this network namespace) holds unread,
// from the kernel's table; -1 when it is not listed (the client has closed it).
long ClientUnread(int fd) {
    sockaddr_storage ours{}, theirs{};
    socklen_t size = sizeof ours;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&ours), &size) != 0) return -1;
    size = sizeof theirs;
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&theirs), &size) != 0) return -1;
    // The ends are swapped on purpose: in the client's own row its address comes first and the
    // server's second. The row with the server's address first is this server's socket, whose
    // queue says nothing of what the client has read.
    std::string local = TableAddress(theirs), remote = TableAddress(ours);
    std::ifstream table(ours.ss_family == AF_INET6 ? "/proc/net/tcp6" : "/proc/net/tcp");
    std::string line;
    std::getline(table, line);  // the heading
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, from, to, state, queues;
        fields >> slot >> from >> to >> state >> queues;  // queues: "TX:RX" in hexadecimal
        // The number after the colon is the receive queue: "00000000:0000001A" means 26 bytes the
        // client has yet to read.
        if (from == local && to == remote)
            return std::strtol(queues.substr(queues.find(':') + 1).c_str(), nullptr, 16);
    }
    return -1;
}

}  // namespace

// ---- ConnectionScript ----

ConnectionScript& ConnectionScript::ReadLine() {
    steps_.push_back({Kind::ReadLine});
    return *this;
}
ConnectionScript& ConnectionScript::ReadBytes(std::size_t count) {
    steps_.push_back({Kind::ReadBytes, {}, count});
    return *this;
}
ConnectionScript& ConnectionScript::Send(std::string bytes) {
    steps_.push_back({Kind::Send, std::move(bytes)});
    return *this;
}
ConnectionScript& ConnectionScript::SendInChunks(const std::string& bytes, std::size_t chunkSize,
                                                 milliseconds delay) {
    // A chunk size of 0 would never advance the loop, so it counts as 1.
    chunkSize = std::max<std::size_t>(chunkSize, 1);
    for (std::size_t at = 0; at < bytes.size(); at += chunkSize) {
        // Pauses go between chunks, not before the first or after the last: 5 bytes in chunks of 2
        // become Send 2, Pause, Send 2, Pause, Send 1. Empty input adds no step.
        if (at > 0) Pause(delay);
        Send(bytes.substr(at, chunkSize));
    }
    return *this;
}
ConnectionScript& ConnectionScript::SendGenerated(std::uint64_t count, std::string pattern) {
    // Refused while the script is being built, because the length of the pattern is later used as
    // a divisor on the worker thread.
    if (pattern.empty()) throw std::invalid_argument("SendGenerated needs a pattern");
    steps_.push_back({Kind::SendGenerated, std::move(pattern), count});
    return *this;
}
ConnectionScript& ConnectionScript::Pause(milliseconds delay) {
    steps_.push_back({Kind::Pause, {}, 0, delay});
    return *this;
}
ConnectionScript& ConnectionScript::UntilClientHasRead() {
    steps_.push_back({Kind::UntilClientHasRead});
    return *this;
}
ConnectionScript& ConnectionScript::WaitForRelease() {
    steps_.push_back({Kind::WaitForRelease});
    return *this;
}
ConnectionScript& ConnectionScript::ShutdownWrite() {
    steps_.push_back({Kind::ShutdownWrite});
    return *this;
}
ConnectionScript& ConnectionScript::ReadUntilClientCloses() {
    steps_.push_back({Kind::ReadUntilClientCloses});
    return *this;
}
ConnectionScript& ConnectionScript::Reset() {
    steps_.push_back({Kind::Reset});
    return *this;
}
ConnectionScript& ConnectionScript::Close() {
    steps_.push_back({Kind::Close});
    return *this;
}
ConnectionScript& ConnectionScript::HoldWithoutReading() {
    steps_.push_back({Kind::HoldWithoutReading});
    return *this;
}

std::string ConnectionScript::Generated(std::uint64_t count, const std::string& pattern) {
    std::string out;
    out.reserve(count);
    // The last repetition may be cut short: 7 bytes of "abc" are "abcabca".
    for (std::uint64_t i = 0; i < count; ++i) out += pattern[i % pattern.size()];
    return out;
}

// ---- ScriptedServer ----

ScriptedServer::ScriptedServer(ConnectionScript script)
    : ScriptedServer(std::vector<ConnectionScript>{std::move(script)}) {}

ScriptedServer::ScriptedServer(std::vector<ConnectionScript> scripts)
    : ScriptedServer(std::move(scripts), "127.0.0.1", 0) {}

ScriptedServer::ScriptedServer(ConnectionScript script, const std::string& address, std::uint16_t port)
    : ScriptedServer(std::vector<ConnectionScript>{std::move(script)}, address, port) {}

ScriptedServer::ScriptedServer(std::vector<ConnectionScript> scripts, const std::string& address,
                               std::uint16_t port)
    : scripts_(std::move(scripts)), port_(port) {
    // Leaves at least one script, so that the last index, size() - 1, cannot wrap around. An empty
    // script just records input until the client closes.
    if (scripts_.empty()) scripts_.emplace_back();
    // port_ goes in as the wanted port and comes back as the bound one, before any client can ask
    // for it.
    listenFd_ = BindLoopbackSocketAt(address, SOCK_NONBLOCK, 16, &port_, "scripted server");
    stopFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    // A throwing constructor gets no destructor call, so the listener has to be closed by hand
    // here.
    if (stopFd_ < 0) {
        ::close(listenFd_);
        throw std::runtime_error("scripted server: no eventfd");
    }
    // Started last: the thread uses both descriptors and the scripts at once, and scripts_ is read
    // without the lock because it does not change from here on.
    acceptThread_ = std::thread([this] { AcceptLoop(); });
}

ScriptedServer::~ScriptedServer() {
    stop();
}

void ScriptedServer::Release() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A count rather than a flag, so that releases given before a connection reaches its hold
        // are not lost.
        ++releases_;
    }
    changed_.notify_all();
}

void ScriptedServer::stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Later calls, such as the destructor's after an explicit stop, end here; joining or
        // closing twice would be an error.
        if (stopped_) return;
        stopped_ = true;
    }
    // Wakes the workers held in WaitForRelease; those waiting in poll are woken by the eventfd
    // write that follows.
    changed_.notify_all();
    std::uint64_t one = 1;
    (void)!::write(stopFd_, &one, sizeof one);  // stays readable: wakes every wait for good
    // The accept thread goes first, since it is the one that adds to workers_; once it has ended,
    // the list can be walked without the mutex. The mutex must not be held while joining, because
    // the workers take it to finish.
    acceptThread_.join();
    for (std::thread& worker : workers_) worker.join();
    ::close(listenFd_);
    ::close(stopFd_);
}

std::vector<std::string> ScriptedServer::requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

std::size_t ScriptedServer::connections() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_.size();
}

bool ScriptedServer::WaitForConnections(std::size_t count, milliseconds timeout) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return requests_.size() >= count; });
}

// Counts connections whose descriptor the server has closed, so their requests are complete by
// then.
bool ScriptedServer::WaitForClosedConnections(std::size_t count, milliseconds timeout) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return closed_ >= count; });
}

// False when the server is stopping (or the descriptor failed) before `events` came.
bool ScriptedServer::WaitFor(int fd, short events, int timeoutMs) {
    pollfd fds[2] = {{stopFd_, POLLIN, 0}, {fd, events, 0}};
    // With a negative descriptor only the stop event is polled, which makes this a sleep that
    // stopping can cut short.
    int n = ::poll(fds, fd >= 0 ? 2 : 1, timeoutMs);
    // An interrupted poll is reported as if ready. The read, send and accept loops cope, as their
    // descriptors are non-blocking and they simply try again.
    if (n < 0) return errno == EINTR;
    // Checked first, so a stop wins even when the descriptor is ready as well.
    if (fds[0].revents) return false;
    // For a pure sleep, running out the time is success; for a descriptor, a timeout is not.
    return fd < 0 || fds[1].revents != 0;
}

void ScriptedServer::AcceptLoop() {
    while (WaitFor(listenFd_, POLLIN, -1)) {
        int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        // The client may be gone before it is accepted; that must not end the loop for later ones.
        if (fd < 0) continue;
        // The lock is held until the worker is listed, so its request and hold slots exist at the
        // same index before it can touch them.
        std::lock_guard<std::mutex> lock(mutex_);
        std::size_t index = requests_.size();
        requests_.emplace_back();
        holdsPassed_.push_back(0);
        workers_.emplace_back([this, fd, index] { RunConnection(fd, index); });
        changed_.notify_all();
    }
}

void ScriptedServer::Record(std::size_t index, const char* data, std::size_t size) {
    std::lock_guard<std::mutex> lock(mutex_);
    requests_[index].append(data, size);
    changed_.notify_all();
}

// One read of what is there; false at the client's close, an error or the server's stop.
bool ScriptedServer::ReadInto(int fd, std::size_t index, std::size_t* got) {
    if (!WaitFor(fd, POLLIN, -1)) return false;
    char buffer[4096];
    ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    // Nothing to read just now is no failure: the result is true with `got` unchanged, and the
    // caller's loop waits again.
    if (n < 0) return errno == EAGAIN || errno == EINTR;
    if (n == 0) return false;
    Record(index, buffer, static_cast<std::size_t>(n));
    *got += static_cast<std::size_t>(n);
    return true;
}

bool ScriptedServer::SendAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        if (!WaitFor(fd, POLLOUT, -1)) return false;
        // Without MSG_NOSIGNAL, sending to a client that has gone would raise SIGPIPE and by
        // default end the whole test program. send may also take just part of the data, hence the
        // loop.
        ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Until nothing sent is still on its way (SIOCOUTQ: unacknowledged) or waiting in the client's
// socket; false when the server stops first.
bool ScriptedServer::WaitUntilClientHasRead(int fd) {
    for (;;) {
        int unacknowledged = 0;
        if (::ioctl(fd, SIOCOUTQ, &unacknowledged) != 0) return false;
        // Order matters: acknowledged bytes have reached the client's queue, so looking there
        // second cannot miss bytes that were still on their way. A client missing from the table
        // (-1) counts as having read all.
        if (unacknowledged == 0 && ClientUnread(fd) <= 0) return true;
        // Neither state can be polled for, so look again every millisecond.
        if (!WaitFor(-1, 0, 1)) return false;
    }
}

void ScriptedServer::RunConnection(int fd, std::size_t index) {
    // With two scripts, connections 0 and 1 run their own and connection 5 runs scripts_[1].
    const ConnectionScript& script = scripts_[std::min(index, scripts_.size() - 1)];
    bool ended = false;
    for (const ConnectionScript::Step& step : script.steps_) {
        if (!RunStep(fd, index, step, &ended) || ended) break;
    }
    // Also reached when a step failed. After a stop the drain returns at once, because its wait
    // sees the stop event.
    if (!ended) {
        ::shutdown(fd, SHUT_WR);
        ConnectionScript::Step drain{ConnectionScript::Kind::ReadUntilClientCloses};
        RunStep(fd, index, drain, &ended);
    }
    ::close(fd);
    std::lock_guard<std::mutex> lock(mutex_);
    // Counted after the close, so whoever waits for closed connections finds the descriptor really
    // gone.
    ++closed_;
    changed_.notify_all();
}

// Runs one step; false when the connection cannot go on. `ended` is set by the endings.
bool ScriptedServer::RunStep(int fd, std::size_t index, const ConnectionScript::Step& step, bool* ended) {
    using Kind = ConnectionScript::Kind;
    std::size_t got = 0;
    switch (step.kind) {
        case Kind::ReadLine: {
            // Bytes recorded before this step do not count. Each search starts again from this
            // point, so a CR and LF that arrive in separate reads are still found.
            std::size_t start = requests()[index].size();
            while (requests()[index].find("\r\n", start) == std::string::npos) {
                if (!ReadInto(fd, index, &got)) return false;
            }
            return true;
        }
        case Kind::ReadBytes:
            // A read takes whatever is there, so more than `count` bytes may be recorded.
            while (got < step.count) {
                if (!ReadInto(fd, index, &got)) return false;
            }
            return true;
        case Kind::Send: return SendAll(fd, step.bytes.data(), step.bytes.size());
        case Kind::SendGenerated: {
            // Whole repetitions, so that the pattern runs on across chunks.
            std::size_t repeats = std::max<std::size_t>(1, 64 * 1024 / step.bytes.size());
            // A 3-byte pattern repeats 21845 times, giving a chunk of 65535 bytes; a pattern above
            // 64 KiB is sent as a single repetition per chunk.
            std::string chunk = ConnectionScript::Generated(repeats * step.bytes.size(), step.bytes);
            for (std::uint64_t left = step.count; left > 0;) {
                std::size_t size = static_cast<std::size_t>(std::min<std::uint64_t>(left, chunk.size()));
                if (!SendAll(fd, chunk.data(), size)) return false;
                left -= size;
            }
            return true;
        }
        case Kind::Pause: return WaitFor(-1, 0, static_cast<int>(step.delay.count()));
        case Kind::UntilClientHasRead: return WaitUntilClientHasRead(fd);
        case Kind::WaitForRelease: {
            std::unique_lock<std::mutex> lock(mutex_);
            // The first hold takes 0 and needs one release, the second takes 1 and needs two. With
            // two releases already given, both pass without waiting.
            std::size_t hold = holdsPassed_[index]++;
            changed_.wait(lock, [&] { return releases_ > hold || stopped_; });
            return !stopped_;
        }
        case Kind::ShutdownWrite: ::shutdown(fd, SHUT_WR); return true;
        case Kind::ReadUntilClientCloses:
            // The client's close, an error and a stop all end the loop alike; each counts as the
            // script's ending.
            while (ReadInto(fd, index, &got)) {
            }
            *ended = true;
            return true;
        case Kind::Reset: {
            // On with a timeout of 0: the close in RunConnection then sends a reset and drops data
            // not yet delivered, which is why the option is set before it.
            linger abort{1, 0};
            ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
            *ended = true;
            return true;
        }
        case Kind::Close: *ended = true; return true;
        case Kind::HoldWithoutReading:
            // POLLRDHUP reports the client's hang-up without a read, so its bytes stay in the
            // kernel and are not recorded.
            WaitFor(fd, POLLRDHUP, -1);
            *ended = true;
            return true;
    }
    return false;
}

}  // namespace testsupport
