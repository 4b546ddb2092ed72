#include "launcher/package_reader.h"

#include <cstring>

#include "platform/files.h"
#include "platform/strings.h"

namespace {
DWORD Le32(const unsigned char* p) {
    return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16) |
           (static_cast<DWORD>(p[3]) << 24);
}
}  // namespace

bool ReadTrailer(PackageInput& input, PackageTrailer* trailer) {
    unsigned char bytes[PACKAGE_TRAILER_SIZE] = {};
    if (!input.SeekTo(-PACKAGE_TRAILER_SIZE, SEEK_FROM_END)) return false;
    if (input.Read(bytes, sizeof bytes) != PACKAGE_TRAILER_SIZE) return false;
    std::memcpy(trailer->magic, bytes, 6);
    trailer->modeLetter = static_cast<char>(bytes[6]);
    trailer->packageOffset = Le32(bytes + 8);
    trailer->recordCount = static_cast<short>(bytes[12] | (bytes[13] << 8));
    return std::strncmp(trailer->magic, "VELDOR", 6) == 0;
}

bool ReadRecordHeader(PackageInput& input, RecordHeader* header) {
    // A short read leaves zeros, which fail the magic test.
    unsigned char bytes[RECORD_HEADER_SIZE] = {};
    input.Read(bytes, sizeof bytes);
    std::memcpy(header->magic, bytes, 4);
    header->storedSize = static_cast<LONG>(Le32(bytes + 4));
    header->timeStamp = static_cast<LONG>(Le32(bytes + 8));
    std::memcpy(header->name, bytes + 12, RECORD_NAME_SIZE);
    header->name[RECORD_NAME_SIZE - 1] = '\0';
    // A name that fills its field without a terminator is not a name the header can hold: cut
    // short it would unpack under a name that no package meant.
    bool terminated = std::memchr(bytes + 12, '\0', RECORD_NAME_SIZE) != nullptr;
    return std::strncmp(header->magic, "FILE", 4) == 0 && terminated;
}

LONG CopyBytes(PackageInput& input, LONG size, PackageOutput& output) {
    char buffer[1024];
    LONG count = 0;
    while (!input.AtEnd() && count < size) {
        LONG wanted = size - count < 1024 ? size - count : 1024;
        long n = input.Read(buffer, static_cast<UINT>(wanted));
        if (n <= 0) break;
        count += static_cast<LONG>(n);
        output.Write(buffer, static_cast<UINT>(n));
    }
    return count;
}

NameClass ClassifyRecordName(LPCSTR name) {
    char base[_MAX_FNAME];
    _splitpath(name, nullptr, nullptr, base, nullptr);
    if (lstrcmpi(base, "_VELDOR") == 0) return NameClass::Expanded;
    if (lstrcmpi(base, "~VELDOR") == 0) return NameClass::ExpandedKept;
    return NameClass::Plain;
}

bool IsPlainFileName(LPCSTR name) {
    if (name[0] == '\0' || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return false;
    return std::strpbrk(name, "/\\") == nullptr;
}
