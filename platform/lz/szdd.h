// The SZDD expander behind LZCopy, written against a tiny byte-stream interface so that it runs
// on files and on memory buffers alike.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::lz {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Up to `capacity` bytes; 0 at the end, negative on failure.
    virtual long Read(std::uint8_t* buffer, std::size_t capacity) = 0;
};

class ByteSink {
public:
    virtual ~ByteSink() = default;
    virtual bool Write(const std::uint8_t* data, std::size_t count) = 0;
};

// Copies `source` to `sink` whole, expanding it when it is an SZDD stream (mode 'A'). Returns the
// number of bytes written, or an LZERROR_* code (see platform/lzexpand.h).
long ExpandOrCopy(ByteSource& source, ByteSink& sink);

class MemorySource : public ByteSource {
public:
    MemorySource(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    long Read(std::uint8_t* buffer, std::size_t capacity) override;

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

class MemorySink : public ByteSink {
public:
    bool Write(const std::uint8_t* data, std::size_t count) override;
    std::vector<std::uint8_t> bytes;
};

}  // namespace platform::lz
