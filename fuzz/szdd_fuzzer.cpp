// SZDD expansion through LZCopy on real files, compared with the same expansion from memory:
// both must agree byte for byte, and a stream that expands must give exactly its stated length.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/lz/szdd.h"
#include "platform/lzexpand.h"

namespace {

// Set once by LLVMFuzzerInitialize; every input then reuses the same two files in it, "in" and
// "out".
std::string directory;

std::vector<std::uint8_t> ReadAll(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    HFILE file = _lopen(path.c_str(), OF_READ);
    if (file == HFILE_ERROR) return bytes;
    std::uint8_t buffer[65536];
    // Both the end of the file and a read error end the loop; the comparison with the expansion
    // from memory shows up missing bytes.
    for (UINT n; (n = _lread(file, buffer, sizeof buffer)) != 0 && n != static_cast<UINT>(-1);)
        bytes.insert(bytes.end(), buffer, buffer + n);
    _lclose(file);
    return bytes;
}

bool IsSzdd(const std::uint8_t* data, std::size_t size) {
    static const std::uint8_t magic[8] = {'S', 'Z', 'D', 'D', 0x88, 0xF0, 0x27, 0x33};
    // The size test comes first because the caller reads up to data[13], the last byte of the
    // stated length.
    return size >= 14 && std::memcmp(data, magic, 8) == 0 && data[8] == 'A';
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char pattern[] = "/tmp/szdd-fuzz-XXXXXX";
    if (!mkdtemp(pattern)) abort();
    directory = pattern;
    // rmdir removes only an empty directory, so both files go first.
    atexit([] {
        unlink((directory + "/in").c_str());
        unlink((directory + "/out").c_str());
        rmdir(directory.c_str());
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string in = directory + "/in";
    std::string out = directory + "/out";
    HFILE writer = _lcreat(in.c_str(), FA_NORMAL);
    if (writer == HFILE_ERROR) abort();
    // An empty input skips the write and leaves the file as _lcreat made it, with no bytes.
    if (size > 0 && _lwrite(writer, data, static_cast<UINT>(size)) != size) abort();
    _lclose(writer);

    OFSTRUCT of;
    HFILE source = LZOpenFile(in.c_str(), &of, OF_READ);
    // OF_CREATE empties the file left by the previous input, so a shorter result keeps none of its
    // bytes.
    HFILE destination = LZOpenFile(out.c_str(), &of, OF_CREATE | OF_WRITE);
    if (source == HFILE_ERROR || destination == HFILE_ERROR) abort();
    LONG fromFiles = LZCopy(source, destination);
    // Both handles are closed before ReadAll opens the output again.
    LZClose(source);
    LZClose(destination);

    platform::MemorySource memorySource(data, size);
    platform::MemorySink memorySink;
    long fromMemory = platform::lz::ExpandOrCopy(memorySource, memorySink);
    // Failures are compared as well: both ways must return the same negative code, after which
    // there is no output worth comparing.
    if (fromFiles != fromMemory) __builtin_trap();
    if (fromMemory < 0) return 0;

    std::vector<std::uint8_t> written = ReadAll(out);
    if (written != memorySink.bytes || written.size() != static_cast<std::size_t>(fromFiles))
        __builtin_trap();
    if (IsSzdd(data, size)) {
        // The length is little-endian: bytes 10 02 00 00 (hex) state 528. The top byte is widened
        // before the shift so that a value from 0x80 up does not reach the sign bit of an int.
        std::uint32_t stated =
            data[10] | (data[11] << 8) | (data[12] << 16) | (static_cast<std::uint32_t>(data[13]) << 24);
        if (written.size() != stated) __builtin_trap();
    } else if (written.size() != size || (size > 0 && std::memcmp(written.data(), data, size) != 0)) {
        // Input without the header must come out unchanged.
        __builtin_trap();
    }
    return 0;
}
