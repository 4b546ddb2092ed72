/*
 * Converts program paths, copies paths into callers' buffers and keeps the last file error.
 * Callers hand errno to NoteError after a failed call, and FileLastError returns the code it was
 * mapped to. That code is per thread and isn't cleared by a success, so it tells something only
 * right after a failure.
 */
#include "platform/files/posix_path.h"

#include <cerrno>

#include "platform/files.h"

namespace platform::files {

namespace {
thread_local int lastError = 0;

int DosErrorOf(int error) {
    switch (error) {
        case ENOENT: return FILE_ERROR_NOT_FOUND;
        case ENOTDIR: return FILE_ERROR_PATH_NOT_FOUND;
        case EACCES:
        case EPERM:
        case EROFS:
        case ETXTBSY:
        case EISDIR: return FILE_ERROR_ACCESS_DENIED;
        case EEXIST: return FILE_ERROR_EXISTS;
        case EMFILE:
        case ENFILE: return FILE_ERROR_TOO_MANY_OPEN;
        default: return FILE_ERROR_IO;
    }
}
}  // namespace

std::string PosixPath(const char* path) {
    std::string result = path ? path : "";
    // Tested before the separators are converted, because a backslash is an ordinary character in
    // a POSIX name.
    if (result.compare(0, sizeof LITERAL_PATH_PREFIX - 1, LITERAL_PATH_PREFIX) == 0)
        return result.substr(sizeof LITERAL_PATH_PREFIX - 1);
    for (char& c : result) {
        if (c == '\\') c = '/';
    }
    return result;
}

int PutPath(char* buffer, int capacity, const std::string& path) {
    if (capacity <= 0) return 0;
    // Equal length is refused too, as the terminator needs a byte.
    if (static_cast<int>(path.size()) >= capacity) {
        buffer[0] = '\0';
        return 0;
    }
    std::size_t length = path.copy(buffer, static_cast<std::size_t>(capacity) - 1);
    buffer[length] = '\0';
    return static_cast<int>(length);
}

void NoteError(int error) {
    lastError = DosErrorOf(error);
}

}  // namespace platform::files

int FileLastError() {
    return platform::files::lastError;
}
