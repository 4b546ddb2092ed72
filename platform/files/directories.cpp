// The temporary directory, private directories and their removal.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "platform/files/posix_path.h"

using platform::files::NoteError;
using platform::files::PosixPath;
using platform::files::PutPath;

namespace {
std::string TempDirectory() {
    const char* env = std::getenv("TMPDIR");
    std::string dir = (env && *env) ? env : "/tmp";
    struct stat st;
    if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) dir = "/tmp";
    while (!dir.empty() && dir.back() == '/') dir.pop_back();
    return dir;
}

}  // namespace

int GetTempDirectory(LPSTR buffer, int capacity) {
    return PutPath(buffer, capacity, TempDirectory());
}

BOOL CreatePrivateDirectory(LPCSTR parent, LPCSTR prefix, LPSTR buffer, int capacity) {
    std::string pattern =
        PosixPath(parent) + "/" + (prefix ? prefix : "") + "-" + std::to_string(getpid()) + "-XXXXXX";
    if (capacity > 0) buffer[0] = '\0';
    if (mkdtemp(pattern.data()) == nullptr) {  // mkdtemp makes it with mode 0700
        NoteError(errno);
        return FALSE;
    }
    if (PutPath(buffer, capacity, pattern) == 0) {
        rmdir(pattern.c_str());
        return FALSE;
    }
    // Held until the process ends, however it ends: a live owner is known by its lock where its
    // process id says nothing (a process of another pid namespace sharing the folder).
    int fd = open(pattern.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0 && flock(fd, LOCK_SH | LOCK_NB) != 0) close(fd);
    return TRUE;
}

BOOL RemoveDirectoryAndFiles(LPCSTR path) {
    std::string dir = PosixPath(path);
    int dirFd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dirFd < 0) {
        NoteError(errno);
        return FALSE;
    }
    DIR* entries = fdopendir(dirFd);
    if (entries == nullptr) {
        NoteError(errno);
        close(dirFd);
        return FALSE;
    }
    while (dirent* entry = readdir(entries)) {
        std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        unlinkat(dirFd, entry->d_name, 0);
    }
    closedir(entries);
    if (rmdir(dir.c_str()) == 0) return TRUE;
    NoteError(errno);
    return FALSE;
}

namespace {
// The owner's process id of "<start><pid>-XXXXXX" (mkdtemp's six letters and digits), else 0.
pid_t PrivateDirectoryOwner(std::string_view name, std::string_view start) {
    if (name.substr(0, start.size()) != start) return 0;
    std::string_view rest = name.substr(start.size());
    std::string_view::size_type dash = rest.find('-');
    if (dash == 0 || dash == std::string_view::npos || dash > 9 || rest.size() - dash - 1 != 6) return 0;
    if (rest.substr(0, dash).find_first_not_of("0123456789") != std::string_view::npos) return 0;
    constexpr char kRandom[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    if (rest.substr(dash + 1).find_first_not_of(kRandom) != std::string_view::npos) return 0;
    return static_cast<pid_t>(std::strtol(std::string(rest.substr(0, dash)).c_str(), nullptr, 10));
}

// True when the directory holds nothing but regular files of those names.
bool HoldsOnly(int dirFd, const std::vector<std::string>& names) {
    DIR* entries = fdopendir(dup(dirFd));
    if (entries == nullptr) return false;
    bool only = true;
    while (dirent* entry = readdir(entries)) {
        std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        struct stat st;
        only = std::find(names.begin(), names.end(), name) != names.end() &&
               fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode);
        if (!only) break;
    }
    closedir(entries);
    return only;
}
}  // namespace

int RemoveAbandonedPrivateDirectories(LPCSTR parent, LPCSTR prefix,
                                      const std::vector<std::string>& onlyNames) {
    std::string dir = PosixPath(parent);
    std::string start = std::string(prefix ? prefix : "") + "-";
    DIR* entries = opendir(dir.empty() ? "/" : dir.c_str());
    if (entries == nullptr) return 0;
    int removed = 0;
    while (dirent* entry = readdir(entries)) {
        pid_t owner = PrivateDirectoryOwner(entry->d_name, start);
        // EPERM: the process runs, under another user; only ESRCH says it is gone.
        if (owner <= 0 || kill(owner, 0) == 0 || errno != ESRCH) continue;
        // Looked at through its own descriptor, never through a link.
        int fd = openat(dirfd(entries), entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st;
        bool abandoned = fstat(fd, &st) == 0 && st.st_uid == getuid() && flock(fd, LOCK_EX | LOCK_NB) == 0;
        if (abandoned && onlyNames.empty()) {
            close(fd);
            if (RemoveDirectoryAndFiles(LiteralPath(dir + "/" + entry->d_name).c_str())) ++removed;
            continue;
        }
        // In a folder of the user's a directory of that name may be the user's own: only one as
        // mkdtemp made it, holding the files a launcher unpacks and nothing else, goes.
        if (abandoned && (st.st_mode & 077) == 0 && HoldsOnly(fd, onlyNames)) {
            for (const std::string& name : onlyNames) unlinkat(fd, name.c_str(), 0);
            if (unlinkat(dirfd(entries), entry->d_name, AT_REMOVEDIR) == 0) ++removed;
        }
        close(fd);
    }
    closedir(entries);
    return removed;
}

BOOL RemoveDirectory(LPCSTR path) {
    if (rmdir(PosixPath(path).c_str()) == 0) return TRUE;
    NoteError(errno);
    return FALSE;
}

BOOL MakeDirectory(LPCSTR path) {
    std::string dir = PosixPath(path);
    for (std::string::size_type at = 1; at <= dir.size(); ++at) {
        if (at < dir.size() && dir[at] != '/') continue;
        std::string part = dir.substr(0, at);
        if (mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) {
            NoteError(errno);
            return FALSE;
        }
    }
    struct stat st;
    if (stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return TRUE;
    // Something other than a directory has the name: a file, a FIFO, a link to nothing.
    NoteError(EEXIST);
    return FALSE;
}
