// Builds launcher files with packages for the tests, through the packer's own layout code.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/package/package_layout.h"

using Bytes = package::Bytes;

struct TestRecord {
    TestRecord(std::string recordName, Bytes recordData, std::int32_t time = 0,
               std::optional<std::int32_t> size = std::nullopt)
        : name(std::move(recordName)), data(std::move(recordData)), timeStamp(time), storedSize(size) {}
    std::string name;
    Bytes data;
    std::int32_t timeStamp = 0;
    std::optional<std::int32_t> storedSize;  // the data's size unless given
    std::string magic = "FILE";
};

struct TestPackage {
    Bytes image = Bytes(3000, 0x5A);  // stands for the launcher's program image
    std::vector<TestRecord> records;
    char modeLetter = 'A';
    std::optional<std::int16_t> recordCount;  // the number of records unless given
    bool withTrailer = true;
    bool withManifest = false;  // a first record "MANIFEST.B3" with the digests, as the packer writes
    // ... or "MANIFEST.SHA", as packages made before it carry.
    package::ManifestDigest manifestDigest = package::ManifestDigest::Blake3;
};

Bytes BuildLauncherFile(const TestPackage& package);
Bytes TextBytes(const std::string& text);
// The file compressed by Debian's mscompress (at least 16 bytes, which it handles).
Bytes Mscompressed(const Bytes& data);
