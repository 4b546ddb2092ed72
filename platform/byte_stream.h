// Byte streams: what the SZDD expander and Briska's package reader read from and write to, so
// that the same code runs on low-level files and on memory buffers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/digest.h"
#include "platform/files.h"
#include "platform/types.h"

namespace platform {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Up to `capacity` bytes; 0 at the end, negative on failure.
    virtual long Read(std::uint8_t* buffer, std::size_t capacity) = 0;
    // To `offset` from SEEK_FROM_START, SEEK_FROM_CURRENT or SEEK_FROM_END; false when it cannot.
    virtual bool SeekTo(LONG offset, int origin) = 0;
    virtual bool AtEnd() = 0;
    // The low-level file beneath, so that a move to a file can go inside the kernel;
    // HFILE_ERROR for a source that is no file.
    virtual HFILE Handle() const { return HFILE_ERROR; }
};

class ByteSink {
public:
    virtual ~ByteSink() = default;
    // False unless every byte was written.
    virtual bool Write(const std::uint8_t* data, std::size_t count) = 0;
};

// The one adapter of the low-level files (platform/files.h); the file stays the caller's to close.
class FileSource final : public ByteSource {
public:
    explicit FileSource(HFILE file) : file_(file) {}
    long Read(std::uint8_t* buffer, std::size_t capacity) override;
    bool SeekTo(LONG offset, int origin) override;
    bool AtEnd() override;
    HFILE Handle() const override { return file_; }

private:
    HFILE file_;
};

class FileSink final : public ByteSink {
public:
    explicit FileSink(HFILE file) : file_(file) {}
    bool Write(const std::uint8_t* data, std::size_t count) override;
    HFILE Handle() const { return file_; }

private:
    HFILE file_;
};

// Bytes the caller keeps alive; a seek past the end reads nothing.
class MemorySource : public ByteSource {
public:
    MemorySource(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    long Read(std::uint8_t* buffer, std::size_t capacity) override;
    bool SeekTo(LONG offset, int origin) override;
    bool AtEnd() override { return at_ >= size_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

class MemorySink final : public ByteSink {
public:
    bool Write(const std::uint8_t* data, std::size_t count) override;
    std::vector<std::uint8_t> bytes;
};

// Takes every byte and keeps none.
class NullSink final : public ByteSink {
public:
    bool Write(const std::uint8_t*, std::size_t) override { return true; }
};

// Moves up to `count` bytes from the source to the sink while the source lasts and returns how
// many were read, in chunks of 1 MiB with the source's end asked before each: between two files
// inside the kernel, the bytes never passing through the program, else through a buffer. A failed
// write does not stop the move; callers judge by the count read.
//
// With a `digest`, every byte read is hashed into it on its way through the buffer (read once,
// written and hashed from the same bytes); in a move of more than one chunk a helper thread hashes
// each chunk while the next is written and read. The buffers are the program's: one move at a time.
long MoveBytes(ByteSource& source, ByteSink& sink, long count, Hasher* digest = nullptr);

}  // namespace platform
