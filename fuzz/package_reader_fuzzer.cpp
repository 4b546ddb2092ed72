// The package reader on a launcher file held in memory: trailer, then every record header, its
// data and its name class, in the order and with the checks the launcher applies.
#include <cstdint>
#include <cstring>

#include "launcher/package_reader.h"
#include "platform/files.h"

namespace {

class CountingOutput : public platform::ByteSink {
public:
    bool Write(const std::uint8_t*, std::size_t count) override {
        written += static_cast<long long>(count);
        return true;
    }
    long long written = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::MemorySource input(data, size);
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
