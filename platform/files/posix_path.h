// Program paths (with '\' or '/') to POSIX paths.
#pragma once

#include <string>

namespace platform::files {

// '\' becomes '/'; nothing else changes (a relative path stays relative).
std::string PosixPath(const char* path);

// Remembers errno of a failed call as the code FileLastError reports.
void NoteError(int error);

}  // namespace platform::files
