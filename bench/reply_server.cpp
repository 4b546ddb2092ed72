/*
 * Serves one file over loopback TCP from a background thread, one connection at a time. The
 * constructor listens and starts the thread, which polls the listener beside a stop pipe, answers
 * a client, then raises a mutex-guarded count and wakes waiters. The destructor writes to the pipe
 * and joins before closing the descriptors the thread uses.
 */
#include "reply_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/sendfile.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

ReplyServer::ReplyServer(std::string replyFile) : replyFile_(std::move(replyFile)) {
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // An early return leaves port_ at 0 and thread_ not joinable, so the destructor just closes
    // what was opened.
    if (listener_ < 0 || pipe2(stopPipe_, O_CLOEXEC) != 0) return;
    int on = 1;
    setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // sin_port is still 0 here, so the kernel picks a port and getsockname writes it back into
    // address.
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener_, 8) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return;
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
}

ReplyServer::~ReplyServer() {
    if (thread_.joinable()) {
        char stop = 1;
        (void)!write(stopPipe_[1], &stop, 1);
        thread_.join();
    }
    for (int fd : {listener_, stopPipe_[0], stopPipe_[1]})
        if (fd >= 0) close(fd);
}

int ReplyServer::Served() {
    std::lock_guard lock(mutex_);
    return served_;
}

bool ReplyServer::WaitServed(int count, double seconds) {
    std::unique_lock lock(mutex_);
    // A count already reached returns at once, without waiting.
    return changed_.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return served_ >= count; });
}

void ReplyServer::Serve() {
    for (;;) {
        pollfd fds[2] = {{listener_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) continue;
        // Stop is seen only between clients, so the destructor's join waits for a running Answer.
        if (fds[1].revents) return;
        int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        Answer(client);
        close(client);
        {
            std::lock_guard lock(mutex_);
            ++served_;
        }
        changed_.notify_all();
    }
}

// Closing with unread input would make the kernel reset the connection and the client lose the
// reply's tail: send, shut the sending side, then read until the client has closed.
void ReplyServer::Answer(int client) {
    int file = open(replyFile_.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat status {};
    if (file >= 0 && fstat(file, &status) == 0) {
        off_t offset = 0;
        // sendfile advances offset itself: after 60 of 100 bytes, the next call asks for 40.
        while (offset < status.st_size)
            if (sendfile(client, file, &offset, static_cast<size_t>(status.st_size - offset)) <= 0) break;
    }
    if (file >= 0) close(file);
    shutdown(client, SHUT_WR);
    char discard[4096];
    while (read(client, discard, sizeof discard) > 0) {
    }
}
