// Handle-based binary files; the handle is the descriptor itself.
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <limits>
#include <string>

#include "platform/files.h"
#include "platform/files/posix_path.h"

using platform::files::NoteError;
using platform::files::PosixPath;

namespace {
HFILE Failed() {
    NoteError(errno);
    return HFILE_ERROR;
}

UINT FailedCount() {
    NoteError(errno);
    return static_cast<UINT>(-1);
}

// A FIFO would hold the open until a program opened its other end, beyond any signal's reach:
// opened without waiting, a FIFO nobody reads refuses a writer at once and one nobody writes
// reads as empty. Reads and writes then wait as on any other file.
int OpenWithoutWaiting(const std::string& path, int flags, mode_t mode = 0) {
    int fd = open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, mode);
    if (fd >= 0) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}
}  // namespace

HFILE _lopen(LPCSTR path, int mode) {
    int flags = O_RDONLY;
    if ((mode & 3) == OF_WRITE) flags = O_WRONLY;
    if ((mode & 3) == OF_READWRITE) flags = O_RDWR;
    // A file opened for writing is never reached through a link.
    if (flags != O_RDONLY) flags |= O_NOFOLLOW;
    int fd = OpenWithoutWaiting(PosixPath(path), flags);
    return fd < 0 ? Failed() : fd;
}

BOOL FileIsTerminal(HFILE file) {
    return isatty(file) ? TRUE : FALSE;
}

HFILE _lcreat(LPCSTR path, int attribute) {
    mode_t mode = (attribute & FA_RDONLY) ? 0444 : 0666;
    int fd = OpenWithoutWaiting(PosixPath(path), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, mode);
    return fd < 0 ? Failed() : fd;
}

HFILE CreateFileBeside(LPCSTR path, std::string* created) {
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned char random[6];
        if (getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
            unsigned long mixed = static_cast<unsigned long>(getpid()) * 2654435761u ^
                                  static_cast<unsigned long>(std::time(nullptr)) ^
                                  static_cast<unsigned long>(attempt);
            for (unsigned char& r : random) r = static_cast<unsigned char>(mixed >>= 5);
        }
        std::string name = std::string(path) + ".";
        for (unsigned char r : random) name += kLetters[r % (sizeof kLetters - 1)];
        name += ".part";
        int fd = OpenWithoutWaiting(PosixPath(name.c_str()), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0666);
        if (fd >= 0) {
            *created = name;
            return fd;
        }
        if (errno != EEXIST) break;
    }
    return Failed();
}

UINT _lread(HFILE file, void* buffer, UINT count) {
    ssize_t n;
    do {
        n = read(file, buffer, count);
    } while (n < 0 && errno == EINTR);
    return n < 0 ? FailedCount() : static_cast<UINT>(n);
}

UINT _lwrite(HFILE file, const void* buffer, UINT count) {
    const char* bytes = static_cast<const char*>(buffer);
    UINT done = 0;
    while (done < count) {
        ssize_t n = write(file, bytes + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return FailedCount();
        done += static_cast<UINT>(n);
    }
    return done;
}

LONG _llseek(HFILE file, LONG offset, int origin) {
    int whence = origin == SEEK_FROM_CURRENT ? SEEK_CUR : origin == SEEK_FROM_END ? SEEK_END : SEEK_SET;
    // A position past 2 GiB has no LONG to tell it: refused, and the file stays where it was.
    off_t from = whence == SEEK_SET ? 0 : lseek(file, 0, SEEK_CUR);
    if (from < 0) return Failed();
    off_t at = lseek(file, offset, whence);
    if (at < 0) return Failed();
    if (at > std::numeric_limits<LONG>::max()) {
        lseek(file, from, SEEK_SET);
        errno = EOVERFLOW;
        return Failed();
    }
    return static_cast<LONG>(at);
}

HFILE _lclose(HFILE file) {
    return close(file) == 0 ? 0 : Failed();
}

BOOL FileAtEnd(HFILE file) {
    struct stat st;
    off_t at = lseek(file, 0, SEEK_CUR);
    if (at < 0 || fstat(file, &st) != 0) {
        NoteError(errno);
        return TRUE;
    }
    return at >= st.st_size ? TRUE : FALSE;
}

BOOL FileRemove(LPCSTR path) {
    if (unlink(PosixPath(path).c_str()) == 0) return TRUE;
    NoteError(errno);
    return FALSE;
}

BOOL FileRename(LPCSTR from, LPCSTR to) {
    if (rename(PosixPath(from).c_str(), PosixPath(to).c_str()) == 0) return TRUE;
    NoteError(errno);
    return FALSE;
}

BOOL FileExchange(LPCSTR file, LPCSTR other) {
    std::string posixOther = PosixPath(other);
    struct stat st;
    if (lstat(posixOther.c_str(), &st) != 0) {
        NoteError(errno);
        return FALSE;
    }
    // A directory is never swapped: it would land where only files are looked for.
    if (S_ISDIR(st.st_mode)) {
        NoteError(EISDIR);
        return FALSE;
    }
    if (renameat2(AT_FDCWD, PosixPath(file).c_str(), AT_FDCWD, posixOther.c_str(), RENAME_EXCHANGE) == 0)
        return TRUE;
    NoteError(errno);
    return FALSE;
}

BOOL MarkProgram(LPCSTR path) {
    std::string posix = PosixPath(path);
    struct stat st;
    if (stat(posix.c_str(), &st) != 0) {
        NoteError(errno);
        return FALSE;
    }
    mode_t mode = st.st_mode & 07777;
    mode |= (mode & 0444) >> 2;
    if (chmod(posix.c_str(), mode) == 0) return TRUE;
    NoteError(errno);
    return FALSE;
}
