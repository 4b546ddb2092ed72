// File status by path: DOS last-write date and time (local time, 2-second steps), size, attributes.
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <ctime>

#include "platform/files.h"
#include "platform/files/posix_path.h"

using platform::files::NoteError;
using platform::files::PosixPath;

namespace {
// DOS packs the year since 1980 in the top 7 bits of the date, then 4 bits of month and 5 of day;
// 0x5821 gives 44, 1 and 1, so 1 January 2024.
std::time_t DosDateTimeToUnixTime(WORD date, WORD time) {
    std::tm local{};
    local.tm_year = ((date >> 9) & 0x7F) + 80;
    local.tm_mon = ((date >> 5) & 0x0F) - 1;
    local.tm_mday = date & 0x1F;
    local.tm_hour = (time >> 11) & 0x1F;
    local.tm_min = (time >> 5) & 0x3F;
    local.tm_sec = (time & 0x1F) * 2;
    // A DOS time doesn't say whether daylight saving applied, so mktime is left to work it out
    // from the date.
    local.tm_isdst = -1;
    return std::mktime(&local);
}
}  // namespace

void UnixTimeToDosDateTime(std::time_t seconds, WORD* date, WORD* time) {
    std::tm local{};
    // The year field can't go below 1980, so an earlier or unconvertible time becomes midnight on
    // 1 January 1980.
    if (localtime_r(&seconds, &local) == nullptr || local.tm_year < 80) {
        *date = (1 << 5) | 1;
        *time = 0;
        return;
    }
    *date = static_cast<WORD>(((local.tm_year - 80) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
    *time = static_cast<WORD>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
}

BOOL GetFileStatus(LPCSTR path, FILESTATUS* status) {
    struct stat st;
    if (stat(PosixPath(path).c_str(), &st) != 0) {
        NoteError(errno);
        return FALSE;
    }
    UnixTimeToDosDateTime(st.st_mtime, &status->date, &status->time);
    status->size = static_cast<DWORD>(st.st_size);
    status->attribute = (st.st_mode & S_IWUSR) ? FA_NORMAL : FA_RDONLY;
    return TRUE;
}

BOOL SetFileStatus(LPCSTR path, const FILESTATUS* status) {
    std::string posix = PosixPath(path);
    struct stat st;
    if (stat(posix.c_str(), &st) != 0) {
        NoteError(errno);
        return FALSE;
    }
    timespec times[2];
    times[0].tv_sec = 0;
    // Keeps the access time as it is; tv_sec is ignored with this value.
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = DosDateTimeToUnixTime(status->date, status->time);
    times[1].tv_nsec = 0;
    if (utimensat(AT_FDCWD, posix.c_str(), times, 0) != 0) {
        NoteError(errno);
        return FALSE;
    }
    bool readOnlyNow = (st.st_mode & S_IWUSR) == 0;
    bool readOnlyWanted = (status->attribute & FA_RDONLY) != 0;
    // The mode is touched only when the read-only state really changes, so other permission bits
    // survive a mere date change.
    if (readOnlyNow != readOnlyWanted) {
        mode_t mode = st.st_mode & 07777;
        // Read-only takes write permission from everyone, but writable gives it back to the owner
        // alone: 0664 becomes 0444, then 0644.
        mode = readOnlyWanted ? (mode & ~static_cast<mode_t>(0222)) : (mode | S_IWUSR);
        if (chmod(posix.c_str(), mode) != 0) {
            NoteError(errno);
            return FALSE;
        }
    }
    return TRUE;
}

void AnsiToOem(LPCSTR ansi, LPSTR oem) {
    // Conversion in place has nothing to do; otherwise the bytes are copied unchanged with their
    // terminator.
    if (ansi == oem) return;
    while ((*oem++ = *ansi++) != '\0') {
    }
}
