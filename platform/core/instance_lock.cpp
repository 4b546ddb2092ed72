#include "platform/core/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/backend/backend.h"
#include "platform/core/focus.h"
#include "platform/core/window_store.h"
#include "platform/internal/event_loop.h"
#include "platform/profile/atomic_file.h"
#include "platform/program.h"
#include "platform/window.h"

namespace platform {
namespace {

// Makes the directory and its missing parents private to the user, and answers whether it is
// the user's own and closed to everyone else: a lock in a directory another user can write
// could be held by that user, silently stopping every start.
bool PrivateDirectory(const std::string& path) {
    if (!profile::MakeDirectories(path)) return false;
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return false;
    return (st.st_mode & 077) == 0 || ::chmod(path.c_str(), st.st_mode & 0700) == 0;
}

// $XDG_RUNTIME_DIR is the user's own by definition; without it, the user's cache directory.
std::string LockDirectory() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/') return runtime;
    std::string cache = CacheDirectory();
    return cache[0] == '/' && PrivateDirectory(cache) ? cache : std::string();
}

// Where a second start finds the first: a socket next to the lock, in the same private directory.
std::string& WakePath() {
    static std::string path;
    return path;
}

bool WakeAddress(const std::string& path, sockaddr_un& address) {
    address = {};
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size());
    return true;
}

// Never waits: a stale socket left by a killed instance refuses at once, a full backlog is as good
// as a poke already made.
void PokeFirstInstance(const std::string& path) {
    sockaddr_un address;
    if (!WakeAddress(path, address)) return;
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    [[maybe_unused]] int result = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    close(fd);
}

void BringMainWindowToFront() {
    HWND main = 0;
    for (HWND hwnd : wm::TopLevels())
        if (!GetWindow(hwnd, GW_OWNER) && (!main || hwnd < main)) main = hwnd;
    if (!main || !IsWindowVisible(main)) return;
    if (IsIconic(main)) ShowWindow(main, SW_RESTORE);
    // An open modal dialog is where the user works (its owner is disabled while it stands); any
    // other popup, such as a dropped combo box list, is not to be activated.
    HWND target = wm::ActivationTarget(main);
    if (!target) return;
    BringWindowToTop(target);
    SetActiveWindow(target);
    // The program may still count itself active while the user works in another one: the desktop
    // is asked to raise and focus it all the same.
    backend::Current().TopLevelActivated(target);
}

void OnSecondStart(int listener) {
    for (int fd; (fd = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
        // The directory is the user's own; the peer's credentials make sure of it.
        ucred peer{};
        socklen_t size = sizeof peer;
        bool ours = getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::geteuid();
        close(fd);
        if (ours) BringMainWindowToFront();
    }
}

}  // namespace

void BringToFrontOnSecondStart() {
    const std::string& path = WakePath();
    sockaddr_un address;
    if (!WakeAddress(path, address)) return;
    // We hold the lock: whatever is there was left by an instance that did not end cleanly.
    ::unlink(path.c_str());
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(path.c_str(), 0600) != 0 || listen(fd, 4) != 0) {
        close(fd);
        ::unlink(path.c_str());
        return;
    }
    // Removed before the lock is let go, so that it never outlives the instance behind it.
    std::atexit([] { ::unlink(WakePath().c_str()); });
    loop::AddFdWatch(
        fd, POLLIN, [fd](short) { OnSecondStart(fd); }, false);
}

bool TakeInstanceLock(const char* moduleName) {
    std::string name = moduleName ? moduleName : "program";
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string directory = LockDirectory();
    if (directory.empty()) return true;  // no place of the user's own: run as the first instance
    std::string path = directory + "/" + name + ".lock";
    std::string wake = directory + "/" + name + ".wake";
    // Not inherited by child programs, and never through a link planted there.
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return true;  // no lock can be had: run as the first instance
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
        WakePath() = wake;
        return true;  // the descriptor stays open: the lock lives with us
    }
    close(fd);
    PokeFirstInstance(wake);
    return false;
}

}  // namespace platform
