// The package appended to Briska's file: trailer, record headers, name classes. Reads through the
// byte streams (platform/byte_stream.h), so that the same code runs on the launcher's file and on
// memory buffers.
#pragma once

#include <cstdint>

#include "platform/byte_stream.h"
#include "platform/types.h"

constexpr int PACKAGE_TRAILER_SIZE = 14;
constexpr int RECORD_HEADER_SIZE = 44;
constexpr int RECORD_NAME_SIZE = 32;

struct PackageTrailer {
    char magic[6] = {};   // "VELDOR", no terminator
    char modeLetter = 0;  // 'A' or 'S'
    DWORD packageOffset = 0;
    short recordCount = 0;
};

struct RecordHeader {
    char magic[4] = {};  // "FILE"
    LONG storedSize = 0;
    LONG timeStamp = 0;                // seconds since 1970 UTC; 0: none
    char name[RECORD_NAME_SIZE] = {};  // always terminated here, whatever the file holds
};

// Seeks to the trailer, reads it and tests its magic; false when the file carries no package.
bool ReadTrailer(platform::ByteSource& input, PackageTrailer* trailer);
// Fills a header from the next 44 bytes (zeros where the file ends); false unless it is "FILE"
// and its name is terminated within its 32 bytes.
bool ReadRecordHeader(platform::ByteSource& input, RecordHeader* header);
// Copies up to `size` bytes while the input lasts, hashing them into `digest` when there is one;
// returns the count read.
LONG CopyBytes(platform::ByteSource& input, LONG size, platform::ByteSink& output,
               platform::Hasher* digest = nullptr);

enum class NameClass { Expanded, ExpandedKept, Plain };  // "_VELDOR", "~VELDOR", any other
NameClass ClassifyRecordName(LPCSTR name);
// A record name must be a plain file name: not empty, not "." or "..", no '/' or '\'.
bool IsPlainFileName(LPCSTR name);
