// The temporary directory, private directories and their removal.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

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

int RemoveAbandonedPrivateDirectories(LPCSTR parent, LPCSTR prefix) {
    std::string dir = PosixPath(parent);
    std::string start = std::string(prefix ? prefix : "") + "-";
    DIR* entries = opendir(dir.empty() ? "/" : dir.c_str());
    if (entries == nullptr) return 0;
    int removed = 0;
    while (dirent* entry = readdir(entries)) {
        std::string_view name = entry->d_name;
        if (name.substr(0, start.size()) != start) continue;
        // "<prefix>-<pid>-XXXXXX": the owner's process id, then mkdtemp's six characters.
        std::string_view rest = name.substr(start.size());
        std::string_view::size_type dash = rest.find('-');
        if (dash == 0 || dash == std::string_view::npos || rest.size() - dash - 1 != 6) continue;
        if (rest.substr(0, dash).find_first_not_of("0123456789") != std::string_view::npos) continue;
        std::string path = dir + "/" + std::string(name);
        struct stat st;
        if (lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid()) continue;
        pid_t owner = static_cast<pid_t>(std::strtol(std::string(rest.substr(0, dash)).c_str(), nullptr, 10));
        // EPERM: the process runs, under another user; only ESRCH says it is gone.
        if (owner <= 0 || kill(owner, 0) == 0 || errno != ESRCH) continue;
        if (RemoveDirectoryAndFiles(LiteralPath(path).c_str())) ++removed;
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
