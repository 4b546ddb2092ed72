// The package's manifest: an ordinary record "MANIFEST.SHA" with one line "<64 hex digits>  <name>"
// (sha256sum's form) for the stored bytes of every other record and for "Setup.bin" (the program
// image). A package that carries one installs only when every digest agrees.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/byte_stream.h"
#include "platform/sha256.h"

constexpr char MANIFEST_NAME[] = "MANIFEST.SHA";
// The most a manifest may hold: 32,767 records of a line each.
constexpr std::size_t MANIFEST_CAPACITY = 32767 * 100;

struct Manifest {
    bool present = false;
    bool readable = true;
    std::map<std::string, std::string> digests;             // by name
    std::vector<std::pair<std::string, std::string>> seen;  // name and digest of what was read
};

bool IsManifestName(const char* name);
// False for a line that is not a digest, two blanks and a name, or a name given twice.
bool ParseManifest(std::string_view text, std::map<std::string, std::string>* digests);
// The first name whose digest differs, or that only one side has; "" when the package is whole
// (or carries no manifest).
std::string FirstMismatch(const Manifest& manifest);

// Passes bytes on to `inner` (when there is one) and hashes them; keeps them too in `capture`,
// up to MANIFEST_CAPACITY, when asked.
class HashingSink final : public platform::ByteSink {
public:
    HashingSink(platform::ByteSink* inner, std::string* capture) : inner_(inner), capture_(capture) {}
    bool Write(const std::uint8_t* data, std::size_t count) override;
    std::string HexDigest() { return hash_.HexDigest(); }
    bool overflowed = false;

private:
    platform::ByteSink* inner_;
    std::string* capture_;
    platform::Sha256 hash_;
};
