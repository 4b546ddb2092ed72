/*
 * Reads a process's state from /proc afresh on each call. For the descriptors it resolves every
 * link, replaces what differs from run to run by a fixed label and sorts the result, so that the
 * lists of two processes can be compared directly. SocketCount relies on the exact label "socket",
 * which Unix-domain sockets must therefore not receive.
 */
#include "tests/reliability/process_probe.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

namespace reliability {
namespace {

// The colon makes the whole field name match. A line such as "VmRSS:  1234 kB" gives 1234, as stol
// skips the blanks and stops before the unit. An unreadable file or a missing field gives -1.
long StatusField(pid_t pid, const std::string& field) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
    }
    return -1;
}

// The inodes of the local (Unix-domain) sockets: the program's own listener for second starts
// is one, and no network connection.
std::set<std::string> UnixSocketInodes() {
    std::set<std::string> inodes;
    std::ifstream in("/proc/net/unix");
    std::string line;
    // The first line holds the column headings.
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string field;
        // Leaves the seventh column, the inode, in field.
        for (int i = 0; i < 7 && fields >> field; ++i) {
        }
        inodes.insert(field);
    }
    return inodes;
}

std::string WithoutNumber(const std::string& target, const std::set<std::string>& unixInodes) {
    // For "socket:[12345]", 14 characters, this takes 14 - 9 = 5 from position 8: "12345".
    if (target.rfind("socket:[", 0) == 0 && unixInodes.count(target.substr(8, target.size() - 9)))
        return "unix socket";
    for (const char* kind : {"socket:", "pipe:"}) {
        // One character less than the prefix drops its colon.
        if (target.rfind(kind, 0) == 0) return std::string(kind, std::char_traits<char>::length(kind) - 1);
    }
    // Files by name alone: each run has its own private directory.
    std::size_t slash = target.rfind('/');
    return slash == std::string::npos ? target : target.substr(slash + 1);
}

}  // namespace

std::vector<std::string> DescriptorKinds(pid_t pid) {
    std::vector<std::string> kinds;
    std::string dir = "/proc/" + std::to_string(pid) + "/fd";
    DIR* d = opendir(dir.c_str());
    if (!d) return kinds;
    std::set<std::string> unixInodes = UnixSocketInodes();
    while (dirent* entry = readdir(d)) {
        if (entry->d_name[0] == '.') continue;
        char target[4096];
        // readlink writes no terminating null, so the string is built from the returned length.
        ssize_t n = readlink((dir + "/" + entry->d_name).c_str(), target, sizeof target - 1);
        // A descriptor may be closed between the listing and this call; it is then left out.
        if (n < 0) continue;
        kinds.push_back(WithoutNumber(std::string(target, static_cast<std::size_t>(n)), unixInodes));
    }
    closedir(d);
    std::sort(kinds.begin(), kinds.end());
    return kinds;
}

int SocketCount(const std::vector<std::string>& kinds) {
    return static_cast<int>(std::count(kinds.begin(), kinds.end(), "socket"));
}

long PeakRssKib(pid_t pid) {
    return StatusField(pid, "VmHWM");
}
long RssKib(pid_t pid) {
    return StatusField(pid, "VmRSS");
}

}  // namespace reliability
