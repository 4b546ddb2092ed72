// Program paths (with '\' or '/') to POSIX paths.
#pragma once

#include <string>

namespace platform::files {

// '\' becomes '/'; nothing else changes (a relative path stays relative). A path that begins
// with LITERAL_PATH_PREFIX is the rest of it, exactly.
std::string PosixPath(const char* path);

// Puts a whole path into a caller's buffer: one that does not fit leaves the buffer empty (a cut
// path would name another file). Returns the length put, 0 when nothing was.
int PutPath(char* buffer, int capacity, const std::string& path);

// Remembers errno of a failed call as the code FileLastError reports.
void NoteError(int error);

}  // namespace platform::files
