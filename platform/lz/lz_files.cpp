// LZOpenFile, LZCopy and LZClose over the low-level files.
#include <cstring>

#include "platform/files.h"
#include "platform/lz/szdd.h"
#include "platform/lzexpand.h"

namespace {
class FileSource : public platform::lz::ByteSource {
public:
    explicit FileSource(HFILE file) : file_(file) {}
    long Read(std::uint8_t* buffer, std::size_t capacity) override {
        UINT n = _lread(file_, buffer, static_cast<UINT>(capacity));
        return n == static_cast<UINT>(-1) ? -1 : static_cast<long>(n);
    }

private:
    HFILE file_;
};

class FileSink : public platform::lz::ByteSink {
public:
    explicit FileSink(HFILE file) : file_(file) {}
    bool Write(const std::uint8_t* bytes, std::size_t count) override {
        return _lwrite(file_, bytes, static_cast<UINT>(count)) == count;
    }

private:
    HFILE file_;
};

bool IsOpen(HFILE file) {
    return file >= 0 && _llseek(file, 0, SEEK_FROM_CURRENT) >= 0;
}
}  // namespace

HFILE LZOpenFile(LPCSTR path, OFSTRUCT* of, WORD style) {
    HFILE file = (style & OF_CREATE) ? _lcreat(path, FA_NORMAL) : _lopen(path, style & 3);
    if (of) {
        std::size_t length = std::strlen(path);
        if (length >= sizeof of->szPathName) length = sizeof of->szPathName - 1;
        std::memcpy(of->szPathName, path, length);
        of->szPathName[length] = '\0';
        of->cBytes = sizeof(OFSTRUCT);
        of->nErrCode = file < 0 ? static_cast<WORD>(FileLastError()) : 0;
    }
    return file;
}

LONG LZCopy(HFILE source, HFILE destination) {
    if (!IsOpen(source)) return LZERROR_BADINHANDLE;
    if (!IsOpen(destination)) return LZERROR_BADOUTHANDLE;
    FileSource in(source);
    FileSink out(destination);
    return static_cast<LONG>(platform::lz::ExpandOrCopy(in, out));
}

void LZClose(HFILE file) {
    if (file >= 0) _lclose(file);
}
