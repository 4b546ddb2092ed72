#include "platform/core/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/program.h"

namespace platform {
namespace {

// Makes the directory and its missing parents private to the user, and answers whether it is
// the user's own and closed to everyone else: a lock in a directory another user can write
// could be held by that user, silently stopping every start.
bool PrivateDirectory(const std::string& path) {
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        ::mkdir(path.substr(0, slash).c_str(), 0700);
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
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

}  // namespace

bool TakeInstanceLock(const char* moduleName) {
    std::string name = moduleName ? moduleName : "program";
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string directory = LockDirectory();
    if (directory.empty()) return true;  // no place of the user's own: run as the first instance
    std::string path = directory + "/" + name + ".lock";
    // Not inherited by child programs, and never through a link planted there.
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return true;                             // no lock can be had: run as the first instance
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return true;  // the descriptor stays open: the lock lives with us
    close(fd);
    return false;
}

}  // namespace platform
