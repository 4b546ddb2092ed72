// The package's manifest: an ordinary record with one line "<64 hex digits>  <name>" for the stored
// bytes of every other record and for "Setup.bin" (the program image). The packer writes
// "MANIFEST.B3", BLAKE3 digests in b3sum's form; packages made before it carry "MANIFEST.SHA",
// SHA-256 digests in sha256sum's form, and are checked as they always were. A package that carries
// a manifest installs only when every digest agrees; one that carries both, only when both agree.
#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/byte_stream.h"
#include "platform/types.h"

constexpr char MANIFEST_NAME[] = "MANIFEST.B3";
constexpr char SHA256_MANIFEST_NAME[] = "MANIFEST.SHA";
// The most a manifest may hold: 32,767 records of a line each.
constexpr std::size_t MANIFEST_CAPACITY = 32767 * 100;

enum class DigestKind { Blake3, Sha256 };
constexpr std::size_t DIGEST_KINDS = 2;

struct Manifest {
    struct Listing {
        bool present = false;
        bool readable = true;
        std::map<std::string, std::string> digests;  // by name
    };
    struct Seen {
        std::string name;
        std::array<std::string, DIGEST_KINDS> digests;  // by kind; "" where not hashed
    };
    bool present = false;  // any manifest
    std::array<Listing, DIGEST_KINDS> listings;
    std::vector<Seen> seen;  // every record read, in order
};

bool IsManifestName(const char* name);
// False for a line that is not a digest, two blanks and a name, or a name given twice.
bool ParseManifest(std::string_view text, std::map<std::string, std::string>* digests);
// The first name whose digest differs from a manifest's, or that only one side has (the manifest's
// own name when it cannot be read); "" when the package is whole (or carries no manifest).
std::string FirstMismatch(const Manifest& manifest);

// Copies a record's `size` bytes to `output` (nowhere when null) and notes its name in `seen`,
// with the digests of the bytes read, as each manifest read so far wants them, when `hash` is set.
// The record of a manifest is kept and parsed. Returns the count read.
LONG CopyNoted(Manifest* manifest, const char* name, platform::ByteSource& input, LONG size,
               platform::ByteSink* output, bool hash);
// Expands a record's `size` stored bytes to `output` as it reads them (an SZDD stream; any other
// bytes are copied), noting it as CopyNoted does, the digests being those of the stored bytes.
// Returns the count of stored bytes read; `*written` is the expansion's result (platform/lzexpand.h).
LONG ExpandNoted(Manifest* manifest, const char* name, platform::ByteSource& input, LONG size,
                 platform::ByteSink& output, bool hash, long* written);
