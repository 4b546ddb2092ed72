// Streaming digests (platform/sha256.h, platform/blake3.h) behind one interface, so that the copies
// which hash a package's records need not know which algorithm its manifest uses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// What a hashing copy feeds: every byte, in order.
class Hasher {
public:
    virtual ~Hasher() = default;
    virtual void Update(const std::uint8_t* data, std::size_t size) = 0;
};

class Digest : public Hasher {
public:
    // The digest as 64 lower-case hex digits; the object starts afresh afterwards.
    virtual std::string HexDigest() = 0;
};

}  // namespace platform
