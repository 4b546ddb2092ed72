// A TCP server on 127.0.0.1 (ephemeral port, own thread) whose every connection follows a
// script: read what the client sends, then answer, drip, stream, reset or stall.
//
//   ScriptedServer server(ConnectionScript().ReadLine().Send("alice  tty1\r\n"));
//   ... point the client at server.port() ...
//   EXPECT_EQ(server.requests().at(0), "alice\r\n");
//
// Common shapes: a server that never answers is ReadLine().ReadUntilClientCloses(); one that
// accepts and never reads is HoldWithoutReading(); one that closes before reading is Close().
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

using std::chrono::milliseconds;

class ConnectionScript {
public:
    // Reading: what the client sends is recorded as that connection's request.
    ConnectionScript& ReadLine();  // up to and including CR LF (or the client's close)
    ConnectionScript& ReadBytes(std::size_t count);

    // Answering.
    ConnectionScript& Send(std::string bytes);
    ConnectionScript& SendInChunks(const std::string& bytes, std::size_t chunkSize, milliseconds delay);
    // A fixed wait, for a server whose slowness is what is tested; to let the client see a piece
    // first, UntilClientHasRead or WaitForRelease serve whatever the load.
    ConnectionScript& Pause(milliseconds delay);
    // `count` bytes of `pattern` repeated, streamed: never held whole.
    ConnectionScript& SendGenerated(std::uint64_t count, std::string pattern);
    // Until the client's program has read every byte sent so far (the kernel holds none of them
    // for it): what is sent next reaches it in a read of its own, and a reset loses nothing.
    ConnectionScript& UntilClientHasRead();
    // Until the test calls ScriptedServer::Release (or the server stops): an answer held for as
    // long as the test needs it held, whatever the machine's load. A connection's second hold
    // waits for the second Release, and so on.
    ConnectionScript& WaitForRelease();
    ConnectionScript& ShutdownWrite();

    // Endings. A script without one ends gracefully: ShutdownWrite, then ReadUntilClientCloses,
    // because closing with unread input would make the kernel reset the connection.
    ConnectionScript& ReadUntilClientCloses();  // records everything, then closes
    ConnectionScript& Reset();                  // SO_LINGER 0: the client sees a reset
    ConnectionScript& Close();                  // at once, whatever is unread
    ConnectionScript& HoldWithoutReading();     // until the client hangs up or the server stops

    // The bytes SendGenerated(count, pattern) sends, for comparing with what a client received.
    static std::string Generated(std::uint64_t count, const std::string& pattern);

private:
    friend class ScriptedServer;
    enum class Kind {
        ReadLine,
        ReadBytes,
        Send,
        Pause,
        UntilClientHasRead,
        WaitForRelease,
        SendGenerated,
        ShutdownWrite,
        ReadUntilClientCloses,
        Reset,
        Close,
        HoldWithoutReading
    };
    struct Step {
        Kind kind;
        std::string bytes = {};
        std::uint64_t count = 0;
        milliseconds delay{0};
    };
    std::vector<Step> steps_;
};

class ScriptedServer {
public:
    // Every connection runs `script`.
    explicit ScriptedServer(ConnectionScript script);
    // Connection i runs scripts[i]; connections past the end run the last one.
    explicit ScriptedServer(std::vector<ConnectionScript> scripts);
    // Listening on another loopback address ("::1", "127.0.0.2"), at `port` unless it is 0.
    ScriptedServer(ConnectionScript script, const std::string& address, std::uint16_t port = 0);
    ~ScriptedServer();
    ScriptedServer(const ScriptedServer&) = delete;
    ScriptedServer& operator=(const ScriptedServer&) = delete;

    std::uint16_t port() const { return port_; }
    // The bytes each connection has sent so far, in the order the connections were accepted.
    std::vector<std::string> requests() const;
    std::size_t connections() const;

    // True once that many connections were accepted (or, for the second, have ended on the
    // server's side) before the timeout.
    bool WaitForConnections(std::size_t count, milliseconds timeout = milliseconds(10000));
    bool WaitForClosedConnections(std::size_t count, milliseconds timeout = milliseconds(10000));

    // Lets every connection past one more of its WaitForRelease holds: after n calls, each
    // connection, now and from now on, passes its first n holds.
    void Release();

    // Ends every connection and the listener; idempotent.
    void stop();

private:
    ScriptedServer(std::vector<ConnectionScript> scripts, const std::string& address, std::uint16_t port);
    void AcceptLoop();
    void RunConnection(int fd, std::size_t index);
    bool RunStep(int fd, std::size_t index, const ConnectionScript::Step& step, bool* ended);
    bool WaitFor(int fd, short events, int timeoutMs);
    bool SendAll(int fd, const char* data, std::size_t size);
    bool WaitUntilClientHasRead(int fd);
    bool ReadInto(int fd, std::size_t index, std::size_t* got);
    void Record(std::size_t index, const char* data, std::size_t size);

    std::vector<ConnectionScript> scripts_;
    int listenFd_ = -1;
    int stopFd_ = -1;
    std::uint16_t port_ = 0;
    std::thread acceptThread_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::thread> workers_;
    std::vector<std::string> requests_;
    std::size_t closed_ = 0;
    bool stopped_ = false;
    std::size_t releases_ = 0;
    std::vector<std::size_t> holdsPassed_;  // per connection
};

}  // namespace testsupport
