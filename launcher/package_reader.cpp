#include "launcher/package_reader.h"

#include <cstring>

#include "platform/files.h"
#include "platform/little_endian.h"
#include "platform/strings.h"

using platform::ReadLe16;
using platform::ReadLe32;

bool ReadTrailer(platform::ByteSource& input, PackageTrailer* trailer) {
    std::uint8_t bytes[PACKAGE_TRAILER_SIZE] = {};
    if (!input.SeekTo(-PACKAGE_TRAILER_SIZE, SEEK_FROM_END)) return false;
    if (input.Read(bytes, sizeof bytes) != PACKAGE_TRAILER_SIZE) return false;
    std::memcpy(trailer->magic, bytes, 6);
    trailer->modeLetter = static_cast<char>(bytes[6]);
    trailer->packageOffset = ReadLe32(bytes + 8);
    trailer->recordCount = static_cast<short>(ReadLe16(bytes + 12));
    return std::strncmp(trailer->magic, "VELDOR", 6) == 0;
}

bool ReadRecordHeader(platform::ByteSource& input, RecordHeader* header) {
    // A short read leaves zeros, which fail the magic test.
    std::uint8_t bytes[RECORD_HEADER_SIZE] = {};
    input.Read(bytes, sizeof bytes);
    std::memcpy(header->magic, bytes, 4);
    header->storedSize = static_cast<LONG>(ReadLe32(bytes + 4));
    header->timeStamp = static_cast<LONG>(ReadLe32(bytes + 8));
    std::memcpy(header->name, bytes + 12, RECORD_NAME_SIZE);
    header->name[RECORD_NAME_SIZE - 1] = '\0';
    // A name that fills its field without a terminator is not a name the header can hold: cut
    // short it would unpack under a name that no package meant.
    bool terminated = std::memchr(bytes + 12, '\0', RECORD_NAME_SIZE) != nullptr;
    return std::strncmp(header->magic, "FILE", 4) == 0 && terminated;
}

LONG CopyBytes(platform::ByteSource& input, LONG size, platform::ByteSink& output, platform::Hasher* digest) {
    // The write's result is not tested: the count read decides.
    return platform::MoveBytes(input, output, size, digest);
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
