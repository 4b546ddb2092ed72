// Writing Briska's package: records (a 44-byte header, then the data) and the 14-byte trailer,
// appended to the launcher's program image. Shared by the packer and the tests' package builder.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace package {

using Bytes = std::vector<std::uint8_t>;

// Appends one record. `storedSize` is normally data.size(); tests give other values on purpose.
// The name is cut to 31 characters; the bytes after its terminator are zeros.
void AppendRecord(Bytes& out, std::string_view name, std::int32_t timeStamp, const Bytes& data,
                  std::int32_t storedSize);
inline void AppendRecord(Bytes& out, std::string_view name, std::int32_t timeStamp, const Bytes& data) {
    AppendRecord(out, name, timeStamp, data, static_cast<std::int32_t>(data.size()));
}

// Appends "VELDOR", the mode letter, a zero byte, the package offset and the record count.
void AppendTrailer(Bytes& out, char modeLetter, std::uint32_t packageOffset, std::int16_t recordCount);

struct Member {
    std::string name;
    std::int32_t timeStamp = 0;
    Bytes data;  // as stored
};

// The manifest record's name and data: "<BLAKE3 in hex>  <name>" lines (b3sum's form) for
// "Setup.bin" (the program image) and for every member, in order. Packages made before it carry
// "MANIFEST.SHA", the same lines with SHA-256 (sha256sum's form); the tests still make those.
constexpr char kManifestName[] = "MANIFEST.B3";
constexpr char kSha256ManifestName[] = "MANIFEST.SHA";
enum class ManifestDigest { Blake3, Sha256 };
Bytes ManifestOf(const Bytes& image, const std::vector<Member>& members,
                 ManifestDigest digest = ManifestDigest::Blake3);

}  // namespace package
