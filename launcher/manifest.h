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
#include "platform/types.h"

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

// Copies a record's `size` bytes to `output` (nowhere when null) and notes its name in `seen`,
// with the digest of the bytes read when `hash` is set; the manifest's own record is always
// hashed, and kept and parsed. Returns the count read.
LONG CopyNoted(Manifest* manifest, const char* name, platform::ByteSource& input, LONG size,
               platform::ByteSink* output, bool hash);
// Expands a record's `size` stored bytes to `output` as it reads them (an SZDD stream; any other
// bytes are copied), noting it as CopyNoted does, the digest being that of the stored bytes.
// Returns the count of stored bytes read; `*written` is the expansion's result (platform/lzexpand.h).
LONG ExpandNoted(Manifest* manifest, const char* name, platform::ByteSource& input, LONG size,
                 platform::ByteSink& output, bool hash, long* written);
