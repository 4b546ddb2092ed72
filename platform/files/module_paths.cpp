// The running program's path and temporary file names.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

#include "platform/files.h"
#include "platform/files/posix_path.h"

using platform::files::NoteError;
using platform::files::PutPath;

// realpath writes at most PATH_MAX bytes with the terminator, so a buffer of FULL_PATH_CAPACITY
// holds whatever GetModuleFileName finds.
static_assert(FULL_PATH_CAPACITY == PATH_MAX);

namespace {
// Keeps three prefix characters and the low 16 bits of the number: "SETUP" with 0x1A2F gives
// "SET1A2F.TMP".
std::string HexName(const char* prefix, UINT number) {
    static const char digits[] = "0123456789ABCDEF";
    std::string name = prefix ? std::string(prefix).substr(0, 3) : std::string();
    for (int shift = 12; shift >= 0; shift -= 4) name += digits[(number >> shift) & 0xF];
    return name + ".TMP";
}
}  // namespace

int GetModuleFileName(HINSTANCE, LPSTR buffer, int capacity) {
    char path[PATH_MAX];
    if (realpath("/proc/self/exe", path) == nullptr) {
        NoteError(errno);
        return PutPath(buffer, capacity, "");
    }
    return PutPath(buffer, capacity, path);
}

UINT GetTempFileName(BYTE, LPCSTR prefix, UINT unique, LPSTR buffer) {
    char dir[TEMP_FILE_NAME_CAPACITY];
    buffer[0] = '\0';
    if (GetTempDirectory(dir, sizeof dir) == 0) return 0;
    if (unique != 0) {
        // A caller-chosen number only names the file, as on Win16.
        return PutPath(buffer, TEMP_FILE_NAME_CAPACITY, std::string(dir) + "/" + HexName(prefix, unique))
                   ? unique
                   : 0;
    }
    UINT first = static_cast<UINT>(getpid()) ^ static_cast<UINT>(std::rand());
    // Tries each 16-bit number once, wrapping past 0xFFFF; 0 is skipped because it is the failure
    // result.
    for (UINT step = 0; step < 0x10000; ++step) {
        UINT number = (first + step) & 0xFFFF;
        if (number == 0) continue;
        std::string path = std::string(dir) + "/" + HexName(prefix, number);
        // Checked before the file is made, so the later PutPath can't fail and leave behind a file
        // the caller has no name for.
        if (static_cast<int>(path.size()) >= TEMP_FILE_NAME_CAPACITY) return 0;
        // O_EXCL makes creating the file and claiming its name one step: a name already taken
        // gives EEXIST, and the next number is tried.
        int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            close(fd);
            PutPath(buffer, TEMP_FILE_NAME_CAPACITY, path);
            return number;
        }
        // Other errors, such as a directory that can't be written, would only repeat for the
        // remaining numbers.
        if (errno != EEXIST) break;
    }
    NoteError(errno);
    return 0;
}
