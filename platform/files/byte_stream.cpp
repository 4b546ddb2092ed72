#include "platform/byte_stream.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/files.h"

namespace platform {
namespace {

constexpr std::size_t kMoveChunk = 1 << 20;

// One copy_file_range from the files' positions on; 0 at the source's end or where the kernel
// cannot copy between these two files.
long MoveInKernel(HFILE from, HFILE to, std::size_t count) {
    for (;;) {
        ssize_t n = copy_file_range(from, nullptr, to, nullptr, count, 0);
        if (n < 0 && errno == EINTR) continue;
        return n < 0 ? 0 : static_cast<long>(n);
    }
}

}  // namespace

long MoveBytes(ByteSource& source, ByteSink& sink, long count) {
    long moved = 0;
    auto* fileSink = dynamic_cast<FileSink*>(&sink);
    bool inKernel = fileSink && source.Handle() != HFILE_ERROR;
    // One buffer for the program's life: thousands of small moves cost no allocation each.
    static const std::unique_ptr<std::uint8_t[]> buffer(new std::uint8_t[kMoveChunk]);
    while (moved < count && !source.AtEnd()) {
        std::size_t wanted = std::min(static_cast<std::size_t>(count - moved), kMoveChunk);
        if (inKernel) {
            long n = MoveInKernel(source.Handle(), fileSink->Handle(), wanted);
            if (n > 0) {
                moved += n;
                continue;
            }
            // The rest goes through the buffer, which also tells a true end from a refusal.
            inKernel = false;
        }
        long n = source.Read(buffer.get(), wanted);
        if (n <= 0) break;
        moved += n;
        sink.Write(buffer.get(), static_cast<std::size_t>(n));
    }
    return moved;
}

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
