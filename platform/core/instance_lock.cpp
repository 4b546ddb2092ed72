#include "platform/core/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <string>

namespace platform {

bool TakeInstanceLock(const char* moduleName) {
    std::string name = moduleName ? moduleName : "program";
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string path = runtime && *runtime ? std::string(runtime) + "/" + name + ".lock"
                                           : "/tmp/" + name + "-" + std::to_string(getuid()) + ".lock";
    // Not inherited by child programs, and never through a link planted in a shared directory.
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return true;                             // no lock can be had: run as the first instance
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return true;  // the descriptor stays open: the lock lives with us
    close(fd);
    return false;
}

}  // namespace platform
