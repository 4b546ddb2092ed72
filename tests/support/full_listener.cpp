#include "tests/support/full_listener.h"

#include <dirent.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>

#include "tests/support/loopback_socket.h"

namespace testsupport {
namespace {

// The inodes of the process's sockets, from the targets of its descriptors ("socket:[N]").
std::set<std::string> SocketInodes(pid_t pid) {
    std::set<std::string> inodes;
    std::string dir = "/proc/" + std::to_string(pid) + "/fd";
    DIR* d = opendir(dir.c_str());
    if (!d) return inodes;
    while (dirent* entry = readdir(d)) {
        char target[256];
        ssize_t n = readlink((dir + "/" + entry->d_name).c_str(), target, sizeof target - 1);
        if (n <= 0) continue;
        std::string link(target, static_cast<std::size_t>(n));
        if (link.rfind("socket:[", 0) == 0) inodes.insert(link.substr(8, link.size() - 9));
    }
    closedir(d);
    return inodes;
}

// Whether one of its own sockets is in SYN_SENT towards 127.0.0.1:port, as the process's network
// namespace lists its TCP sockets: "sl local remote state ... uid timeout inode". Not one of ours
// (the fillers), which a process just forked from us still holds until it runs its program.
bool HandshakeUnderWay(pid_t pid, std::uint16_t port) {
    std::set<std::string> inodes = SocketInodes(pid);
    for (const std::string& ours : SocketInodes(getpid())) inodes.erase(ours);
    std::ifstream table("/proc/" + std::to_string(pid) + "/net/tcp");
    std::ostringstream remote;
    remote << "0100007F:" << std::uppercase << std::hex;
    remote.width(4);
    remote.fill('0');
    remote << port;
    std::string line;
    std::getline(table, line);  // the heading
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local, peer, state, queues, timer, retransmits, uid, timeout, inode;
        fields >> slot >> local >> peer >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode;
        if (peer == remote.str() && state == "02" && inodes.count(inode)) return true;
    }
    return false;
}

}  // namespace

// A backlog of 0 holds one connection nobody accepts; the fillers take it and then some.
FullListener::FullListener() {
    listener_ = BindLoopbackSocket(0, 0, &port_, "full listener");
    for (int& filler : fillers_) filler = ConnectLoopback(port_, SOCK_NONBLOCK);
    // Full once the first handshake has completed and waits to be accepted.
    pollfd queued{listener_, POLLIN, 0};
    if (::poll(&queued, 1, 10000) != 1) {
        CloseAll();
        throw std::runtime_error("full listener: no handshake completed");
    }
}

FullListener::~FullListener() {
    CloseAll();
}

void FullListener::CloseAll() {
    for (int filler : fillers_)
        if (filler >= 0) ::close(filler);
    ::close(listener_);
}

bool FullListener::WaitForConnectFrom(pid_t pid, std::chrono::milliseconds timeout) const {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!HandshakeUnderWay(pid, port_)) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

}  // namespace testsupport
