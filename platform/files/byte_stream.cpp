#include "platform/byte_stream.h"

#include <algorithm>
#include <cstring>

#include "platform/files.h"

namespace platform {

long FileSource::Read(std::uint8_t* buffer, std::size_t capacity) {
    UINT n = _lread(file_, buffer, static_cast<UINT>(capacity));
    return n == static_cast<UINT>(-1) ? -1 : static_cast<long>(n);
}

bool FileSource::SeekTo(LONG offset, int origin) {
    return _llseek(file_, offset, origin) >= 0;
}

bool FileSource::AtEnd() {
    return FileAtEnd(file_) != FALSE;
}

bool FileSink::Write(const std::uint8_t* data, std::size_t count) {
    return _lwrite(file_, data, static_cast<UINT>(count)) == count;
}

long MemorySource::Read(std::uint8_t* buffer, std::size_t capacity) {
    std::size_t n = std::min(capacity, size_ - std::min(at_, size_));
    if (n > 0) std::memcpy(buffer, data_ + at_, n);
    at_ += n;
    return static_cast<long>(n);
}

bool MemorySource::SeekTo(LONG offset, int origin) {
    long long base = origin == SEEK_FROM_END       ? static_cast<long long>(size_)
                     : origin == SEEK_FROM_CURRENT ? static_cast<long long>(at_)
                                                   : 0;
    long long to = base + offset;
    if (to < 0) return false;
    at_ = static_cast<std::size_t>(to);
    return true;
}

bool MemorySink::Write(const std::uint8_t* data, std::size_t count) {
    bytes.insert(bytes.end(), data, data + count);
    return true;
}

}  // namespace platform
