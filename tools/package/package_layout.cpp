/*
 * Serialises a package into a growing byte buffer and builds the manifest that describes it. Each
 * function appends at the end, so the caller's order of calls is the file's layout: records first,
 * trailer last. The manifest is returned as plain data, to be stored through AppendRecord like any
 * member.
 */
#include "tools/package/package_layout.h"

#include <memory>

#include "platform/blake3.h"
#include "platform/sha256.h"

namespace package {

namespace {
// Lowest byte first, whatever the host's byte order.
void Put32(Bytes& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
}  // namespace

void AppendRecord(Bytes& out, std::string_view name, std::int32_t timeStamp, const Bytes& data,
                  std::int32_t storedSize) {
    out.insert(out.end(), {'F', 'I', 'L', 'E'});
    // Written as given, not measured from `data`, so the header can disagree with the bytes that
    // follow.
    Put32(out, static_cast<std::uint32_t>(storedSize));
    Put32(out, static_cast<std::uint32_t>(timeStamp));
    std::uint8_t field[32] = {};
    // At most 31 of the 32 zeroed bytes are filled, so a terminator always remains.
    name = name.substr(0, 31);
    name.copy(reinterpret_cast<char*>(field), name.size());
    out.insert(out.end(), field, field + sizeof field);
    out.insert(out.end(), data.begin(), data.end());
}

void AppendTrailer(Bytes& out, char modeLetter, std::uint32_t packageOffset, std::int16_t recordCount) {
    out.insert(out.end(), {'V', 'E', 'L', 'D', 'O', 'R'});
    out.push_back(static_cast<std::uint8_t>(modeLetter));
    out.push_back(0);
    Put32(out, packageOffset);
    out.push_back(static_cast<std::uint8_t>(recordCount & 0xFF));
    out.push_back(static_cast<std::uint8_t>((recordCount >> 8) & 0xFF));
}

namespace {
void AppendLine(Bytes& out, platform::Digest& hash, const Bytes& data, std::string_view name) {
    // One hasher serves each line in turn, so this relies on HexDigest leaving it ready for new
    // data.
    hash.Update(data.data(), data.size());
    std::string line = hash.HexDigest() + "  " + std::string(name) + "\n";
    out.insert(out.end(), line.begin(), line.end());
}
}  // namespace

Bytes ManifestOf(const Bytes& image, const std::vector<Member>& members, ManifestDigest digest) {
    std::unique_ptr<platform::Digest> hash;
    if (digest == ManifestDigest::Sha256)
        hash = std::make_unique<platform::Sha256>();
    else
        hash = std::make_unique<platform::Blake3>();
    Bytes manifest;
    AppendLine(manifest, *hash, image, "Setup.bin");
    for (const Member& m : members) AppendLine(manifest, *hash, m.data, m.name);
    return manifest;
}

}  // namespace package
