// Whole-file reads and crash-safe replacement of a file.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

namespace platform::profile {

// What identifies one state of a file on disk: a replaced or edited file differs in at least
// one field.
struct FileSignature {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    long long modifiedNs = 0;
    long long changedNs = 0;
    bool operator==(const FileSignature&) const = default;
};

FileSignature SignatureOf(const std::string& path);

// The file's bytes and their signature; an absent file reads as empty. Null when the file
// exists but cannot be read.
struct FileContents {
    std::string bytes;
    FileSignature signature;
};
std::optional<FileContents> ReadWholeFile(const std::string& path);

// Writes a temporary file beside `path`, syncs it, renames it over `path` and syncs the
// directory: a crash leaves the old file or the new one, never a torn one. The temporary file
// is removed on failure, and temporary files abandoned by a killed writer (older than a minute)
// are cleared away. The file keeps its permissions; a new one is private to the user.
bool ReplaceFileAtomically(const std::string& path, std::string_view bytes);

// Creates the directory and its missing parents, the last one private to the user.
bool MakeDirectories(const std::string& path);

}  // namespace platform::profile
