/*
 * Splits a path at its last slash of either kind and its last dot after that, then copies the
 * parts out. "/a/b.c.txt" gives directory "\a\", name "b.c" and extension ".txt"; the drive output
 * is set to an empty string.
 */
#include <string>
#include <string_view>

#include "platform/files.h"

namespace {
// Cuts text at capacity - 1 characters, since copy() writes no terminator; capacity must be at
// least 1.
void Put(LPSTR buffer, int capacity, std::string_view text) {
    if (buffer == nullptr) return;
    std::size_t length = text.copy(buffer, static_cast<std::size_t>(capacity) - 1);
    buffer[length] = '\0';
}
}  // namespace

void _splitpath(LPCSTR path, LPSTR drive, LPSTR dir, LPSTR fname, LPSTR ext) {
    std::string_view whole = path ? path : "";
    std::string_view::size_type slash = whole.find_last_of("/\\");
    std::string directory =
        slash == std::string_view::npos ? std::string() : std::string(whole.substr(0, slash + 1));
    for (char& c : directory) {
        if (c == '/') c = '\\';
    }
    std::string_view file = slash == std::string_view::npos ? whole : whole.substr(slash + 1);
    std::string_view::size_type dot = file.rfind('.');
    std::string_view base = dot == std::string_view::npos ? file : file.substr(0, dot);
    std::string_view extension = dot == std::string_view::npos ? std::string_view() : file.substr(dot);

    Put(drive, _MAX_DRIVE, "");
    Put(dir, _MAX_DIR, directory);
    Put(fname, _MAX_FNAME, base);
    Put(ext, _MAX_EXT, extension);
}
