// SHA-256 (FIPS 180-4), for the package's manifest: the packer writes the digests, the launcher
// checks them as it reads.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

class Sha256 {
public:
    Sha256();
    void Update(const std::uint8_t* data, std::size_t size);
    // The digest as 64 lower-case hex digits; the object starts afresh afterwards.
    std::string HexDigest();

private:
    std::array<std::uint32_t, 8> state_;
    std::array<std::uint8_t, 64> pending_;
    std::size_t pendingSize_ = 0;
    std::uint64_t length_ = 0;
};

}  // namespace platform
