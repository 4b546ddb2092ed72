/*
 * Reads a file in 4 KiB blocks, succeeding only when a read returns zero bytes, the end of the
 * file.
 */
#include "engine/whole_file.h"

#include "platform/files.h"

bool ReadWholeFile(const std::string& path, std::string* out) {
    constexpr std::size_t kLargest = 4 * 1024 * 1024;
    HFILE file = _lopen(path.c_str(), OF_READ);
    if (file == HFILE_ERROR) return false;
    out->clear();
    char buffer[4096];
    UINT n;
    while ((n = _lread(file, buffer, sizeof buffer)) != 0 && n != static_cast<UINT>(-1) &&
           out->size() < kLargest) {
        out->append(buffer, n);
    }
    _lclose(file);
    // After a read error, or with bytes beyond the first 4 MiB, n is not zero; a file of exactly 4
    // MiB still passes.
    return n == 0;
}
