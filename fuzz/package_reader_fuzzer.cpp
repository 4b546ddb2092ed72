// The package reader on a launcher file held in memory: trailer, then every record header, its
// data and its name class, in the order and with the checks the launcher applies.
#include <cstdint>
#include <cstring>

#include "launcher/package_reader.h"
#include "platform/files.h"

namespace {

class MemoryInput : public PackageInput {
public:
    MemoryInput(const std::uint8_t* data, std::size_t size)
        : data_(data), size_(static_cast<long long>(size)) {}
    long Read(void* buffer, UINT count) override {
        long long n = size_ - at_ < count ? size_ - at_ : count;
        if (n <= 0) return 0;
        std::memcpy(buffer, data_ + at_, static_cast<std::size_t>(n));
        at_ += n;
        return static_cast<long>(n);
    }
    bool SeekTo(LONG offset, int origin) override {
        long long target = (origin == SEEK_FROM_END ? size_ : 0) + offset;
        if (target < 0) return false;
        at_ = target;
        return true;
    }
    bool AtEnd() override { return at_ >= size_; }

private:
    const std::uint8_t* data_;
    long long size_;
    long long at_ = 0;
};

class CountingOutput : public PackageOutput {
public:
    void Write(const void*, UINT count) override { written += count; }
    long long written = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    MemoryInput input(data, size);
    PackageTrailer trailer;
    if (!ReadTrailer(input, &trailer)) return 0;
    if (trailer.packageOffset > 0x7FFFFFFF ||
        !input.SeekTo(static_cast<LONG>(trailer.packageOffset), SEEK_FROM_START))
        return 0;
    for (int i = 0; i < trailer.recordCount; ++i) {
        RecordHeader header;
        if (!ReadRecordHeader(input, &header)) break;
        if (std::strlen(header.name) >= RECORD_NAME_SIZE) __builtin_trap();
        CountingOutput output;
        LONG count = CopyBytes(input, header.storedSize, output);
        if (count != output.written || count < 0 || (header.storedSize >= 0 && count > header.storedSize))
            __builtin_trap();
        if (count != header.storedSize) break;
        if (IsPlainFileName(header.name) && (std::strchr(header.name, '/') || std::strchr(header.name, '\\')))
            __builtin_trap();
        ClassifyRecordName(header.name);
    }
    return 0;
}
