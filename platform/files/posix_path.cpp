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
    for (char& c : result) {
        if (c == '\\') c = '/';
    }
    return result;
}

void NoteError(int error) { lastError = DosErrorOf(error); }

}  // namespace platform::files

int FileLastError() { return platform::files::lastError; }
