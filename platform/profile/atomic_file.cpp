#include "platform/profile/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <ctime>
#include <thread>

namespace platform::profile {
namespace {

FileSignature SignatureFromStat(const struct stat& st) {
    FileSignature sig;
    sig.exists = true;
    sig.device = st.st_dev;
    sig.inode = st.st_ino;
    sig.size = st.st_size;
    sig.modifiedNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    sig.changedNs = static_cast<long long>(st.st_ctim.tv_sec) * 1000000000LL + st.st_ctim.tv_nsec;
    return sig;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

std::string DirectoryOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool SyncDirectory(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// A writer killed between creating its temporary file and the rename leaves the file behind.
// Those older than a minute belong to no write in progress: clear them away.
void RemoveAbandonedTemporaries(const std::string& dir, const std::string& base) {
    constexpr std::time_t kAbandonedAfterSeconds = 60;
    const std::string prefix = "." + base + ".";
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    std::time_t now = std::time(nullptr);
    while (struct dirent* entry = ::readdir(d)) {
        std::string name = entry->d_name;
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
        std::string path = dir + "/" + name;
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (now - st.st_mtime >= kAbandonedAfterSeconds) ::unlink(path.c_str());
    }
    ::closedir(d);
}

}  // namespace

FileSignature SignatureOf(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return FileSignature{};
    return SignatureFromStat(st);
}

std::optional<FileContents> ReadWholeFile(const std::string& path) {
    FileContents contents;
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return contents;
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode) || st.st_size > PROFILE_SIZE_CAP) return std::nullopt;
    // Non-blocking, in case the path was replaced by a FIFO since the stat.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT) return contents;
        return std::nullopt;
    }
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= PROFILE_SIZE_CAP;
    if (ok) contents.signature = SignatureFromStat(st);
    char buffer[8192];
    while (ok) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0) break;
        contents.bytes.append(buffer, static_cast<std::size_t>(n));
        // A file that grows past the cap while it is read is refused as well.
        if (contents.bytes.size() > static_cast<std::size_t>(PROFILE_SIZE_CAP)) ok = false;
    }
    ::close(fd);
    if (!ok) return std::nullopt;
    return contents;
}

std::optional<std::string> LinkTarget(const std::string& path) {
    constexpr int MAX_LINKS = 40;  // as the kernel's own limit for a path
    std::string current = path;
    for (int hops = 0; hops < MAX_LINKS; ++hops) {
        struct stat st;
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
        char target[PATH_MAX];
        ssize_t n = ::readlink(current.c_str(), target, sizeof target - 1);
        if (n <= 0) return std::nullopt;
        std::string next(target, static_cast<std::size_t>(n));
        current = next.front() == '/' ? next : DirectoryOf(current) + "/" + next;
    }
    return std::nullopt;
}

bool MayReplace(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return errno == ENOENT;
    if (!S_ISREG(st.st_mode) || st.st_size > PROFILE_SIZE_CAP) return false;
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

namespace {

// The one directory lock of the process, shared by nested holders.
struct HeldDirectory {
    std::string directory;
    int fd = -1;
    int depth = 0;
};
HeldDirectory& TheHeldDirectory() {
    static HeldDirectory held;
    return held;
}

// A directory whose lock another holder kept through a whole wait. Each of the writes that follow
// (a program's close writes several keys) would wait as long again: they try once instead, until
// the lock is had again.
std::string& StuckDirectory() {
    static std::string directory;
    return directory;
}

}  // namespace

DirectoryLock::DirectoryLock(const std::string& path) {
    if (path.empty()) return;
    HeldDirectory& held = TheHeldDirectory();
    std::string directory = DirectoryOf(path);
    if (held.depth > 0) {
        // Nested inside a lock of the same directory; a different one would need ordering,
        // which no caller asks for.
        held_ = held.directory == directory;
        if (held_) ++held.depth;
        return;
    }
    int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    constexpr int ATTEMPTS = 500;  // 10 ms apart: five seconds at most
    int attempts = StuckDirectory() == directory ? 1 : ATTEMPTS;
    bool busy = false;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            held = HeldDirectory{directory, fd, 1};
            held_ = true;
            StuckDirectory().clear();
            return;
        }
        busy = errno == EWOULDBLOCK || errno == EINTR;
        if (!busy) break;
        if (attempt + 1 < attempts) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (busy) StuckDirectory() = directory;
    ::close(fd);
}

DirectoryLock::~DirectoryLock() {
    if (!held_) return;
    HeldDirectory& held = TheHeldDirectory();
    if (--held.depth > 0) return;
    ::close(held.fd);  // closing the only descriptor releases the lock
    held = HeldDirectory{};
}

bool ReplaceFileAtomically(const std::string& path, std::string_view bytes) {
    std::string dir = DirectoryOf(path);
    std::string base = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
    std::string temp = dir + "/." + base + ".XXXXXX";
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return false;

    struct stat old;
    bool ok = true;
    if (::stat(path.c_str(), &old) == 0) ok = ::fchmod(fd, old.st_mode & 07777) == 0;
    ok = ok && WriteAll(fd, bytes) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    RemoveAbandonedTemporaries(dir, base);
    return SyncDirectory(dir);
}

bool MakeDirectories(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    std::size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0 && !MakeDirectories(path.substr(0, slash))) return false;
    return ::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

}  // namespace platform::profile
