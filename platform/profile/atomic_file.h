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

// A settings file larger than this is not one this program wrote: it is never read whole.
constexpr off_t PROFILE_SIZE_CAP = 4 * 1024 * 1024;

// The file's bytes and their signature; an absent file reads as empty. Null when the file
// exists but cannot be read, is not a regular file (a FIFO, a device: never opened in a way
// that could block) or is larger than PROFILE_SIZE_CAP.
struct FileContents {
    std::string bytes;
    FileSignature signature;
};
std::optional<FileContents> ReadWholeFile(const std::string& path);

// The file a chain of symbolic links ends at (relative links resolved against the directory of
// their link), or `path` itself; null for a loop or an unreadable link. A write goes to the
// target, so that a link stays a link.
std::optional<std::string> LinkTarget(const std::string& path);

// True when a write may replace the file: it is absent, or a regular file within the size cap
// that the user may write. A file the user protected is left as it is.
bool MayReplace(const std::string& path);

// An exclusive lock on the directory that holds `path`, for a read-change-write of that file
// against other processes; reentrant within the process. Waits a few seconds at most for
// another holder, then fails rather than hang the program; after a holder kept it that long,
// the next locks of that directory try once without waiting, until one is had.
class DirectoryLock {
public:
    explicit DirectoryLock(const std::string& path);
    ~DirectoryLock();
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;
    bool Held() const { return held_; }

private:
    bool held_ = false;
};

// Writes a temporary file beside `path`, syncs it, renames it over `path` and syncs the
// directory: a crash leaves the old file or the new one, never a torn one. The temporary file
// is removed on failure, and temporary files abandoned by a killed writer (older than a minute)
// are cleared away. The file keeps its permissions; a new one is private to the user.
bool ReplaceFileAtomically(const std::string& path, std::string_view bytes);

// Creates the directory and its missing parents, the last one private to the user.
bool MakeDirectories(const std::string& path);

}  // namespace platform::profile
