// A loopback server that answers every connection with one file, the way a Finger server does
// but without the request's meaning: it sends at once, so clients that send nothing (socat -u)
// are served too.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

class ReplyServer {
public:
    // Listens on 127.0.0.1 on a port the kernel chooses; Port() is 0 when that failed.
    explicit ReplyServer(std::string replyFile);
    ~ReplyServer();
    ReplyServer(const ReplyServer&) = delete;
    ReplyServer& operator=(const ReplyServer&) = delete;

    std::uint16_t Port() const { return port_; }
    // Connections served to the end so far: the reply sent and the client's side closed.
    int Served();
    // Waits until Served() reaches `count` or `seconds` have passed; true when it did.
    bool WaitServed(int count, double seconds);

private:
    void Serve();
    void Answer(int client);

    std::string replyFile_;
    int listener_ = -1;
    int stopPipe_[2] = {-1, -1};
    std::uint16_t port_ = 0;
    std::mutex mutex_;
    std::condition_variable changed_;
    int served_ = 0;
    std::thread thread_;
};
