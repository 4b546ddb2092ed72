// Kestrova against Debian's Finger daemon, run under socat on a loopback port.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "tests/support/kestrova_runner.h"
#include "tests/support/loopback_socket.h"

namespace kestrovatest {
namespace {

// A port free a moment ago, for socat to listen on.
std::uint16_t FreeLoopbackPort() {
    std::uint16_t port = 0;
    ::close(testsupport::BindLoopbackSocket(0, -1, &port, "FingerDaemon"));
    return port;
}

// Runs socat as a child process for as long as the object lives, with in.fingerd started for each
// connection.
class FingerDaemon {
public:
    // The port is chosen before the fork, so parent and child both know it. The constructor
    // returns once the port accepts, or after about 2 seconds (200 times 10 ms) even if it does
    // not.
    FingerDaemon() : port_(FreeLoopbackPort()) {
        pid_ = fork();
        if (pid_ == 0) {
            // The fork option keeps socat listening after a connection ends. Without it the first
            // probe by Listening would use up the server.
            std::string listen = "TCP-LISTEN:" + std::to_string(port_) + ",bind=127.0.0.1,reuseaddr,fork";
            execlp("socat", "socat", listen.c_str(), "EXEC:/usr/sbin/in.fingerd,stderr",
                   static_cast<char*>(nullptr));
            // Reached only if execlp fails. _exit ends the child at once, so it neither returns
            // into the test program nor runs its exit handlers.
            _exit(127);
        }
        for (int i = 0; i < 200 && !Listening(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ~FingerDaemon() {
        kill(pid_, SIGTERM);
        // Reaps the child, which would otherwise stay behind as a zombie.
        waitpid(pid_, nullptr, 0);
    }
    std::uint16_t port() const { return port_; }

private:
    // Probes by making a real connection and dropping it at once.
    bool Listening() const {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port_);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        ::close(fd);
        return ok;
    }
    std::uint16_t port_;
    pid_t pid_;
};

TEST(FingerDaemon, AnswersTheUserListAndRootsRecord) {
    if (access("/usr/sbin/in.fingerd", X_OK) != 0) GTEST_SKIP() << "fingerd is not installed";
    FingerDaemon daemon;
    struct Case {
        const char* address;
        const char* expected;
    } cases[] = {
        {"-f:127.0.0.1", ""},
        {"-f:root@127.0.0.1", "Login: root"},
    };
    for (const Case& c : cases) {
        Kestrova kestrova;
        // Only the Finger port matters here, as both rows are Finger queries.
        kestrova.UseServices(daemon.port(), 1);
        RunResult run =
            kestrova.Run({c.address}, "wait-title Kestrova (Finger - 127.0.0.1)\ndump reply\nquit\n");
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        std::string pane = ControlOf(kestrova.Dump("reply"), 152)["text"].text;
        EXPECT_FALSE(pane.empty()) << c.address;
        // The empty text of the first row is found in any pane, so that row relies on the check
        // for a non-empty pane.
        EXPECT_NE(pane.find(c.expected), std::string::npos) << pane;
        // Every line ends in CR LF, whatever the daemon sent.
        for (std::size_t at = pane.find('\n'); at != std::string::npos; at = pane.find('\n', at + 1))
            EXPECT_EQ(pane[at - 1], '\r') << pane;
    }
}

}  // namespace
}  // namespace kestrovatest
