// LZOpenFile, LZCopy and LZClose over the low-level files.
#include <cstring>

#include "platform/files.h"
#include "platform/lz/szdd.h"
#include "platform/lzexpand.h"

namespace {
// A seek of zero bytes from the current position moves nothing, so LZCopy can probe a handle and
// still start copying where the caller left it.
bool IsOpen(HFILE file) {
    return file >= 0 && _llseek(file, 0, SEEK_FROM_CURRENT) >= 0;
}
}  // namespace

HFILE LZOpenFile(LPCSTR path, OFSTRUCT* of, WORD style) {
    HFILE file = (style & OF_CREATE) ? _lcreat(path, FA_NORMAL) : _lopen(path, style & 3);
    if (of) {
        std::size_t length = std::strlen(path);
        // A 200-character path is cut to 127, leaving the last of the 128 bytes for the
        // terminator.
        if (length >= sizeof of->szPathName) length = sizeof of->szPathName - 1;
        std::memcpy(of->szPathName, path, length);
        of->szPathName[length] = '\0';
        of->cBytes = sizeof(OFSTRUCT);
        of->nErrCode = file < 0 ? static_cast<WORD>(FileLastError()) : 0;
    }
    return file;
}

LONG LZCopy(HFILE source, HFILE destination) {
    // With both handles bad, the source's error is the one returned.
    if (!IsOpen(source)) return LZERROR_BADINHANDLE;
    if (!IsOpen(destination)) return LZERROR_BADOUTHANDLE;
    platform::FileSource in(source);
    platform::FileSink out(destination);
    return static_cast<LONG>(platform::lz::ExpandOrCopy(in, out));
}

void LZClose(HFILE file) {
    // A failed open's -1 may be passed here and is ignored.
    if (file >= 0) _lclose(file);
}
