// SHA-256 (FIPS 180-4), for packages whose manifest is "MANIFEST.SHA": the launcher checks them as
// it reads.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/digest.h"

namespace platform {

class Sha256 final : public Digest {
public:
    Sha256();
    void Update(const std::uint8_t* data, std::size_t size) override;
    std::string HexDigest() override;

private:
    std::array<std::uint32_t, 8> state_;
    std::array<std::uint8_t, 64> pending_;
    std::size_t pendingSize_ = 0;
    std::uint64_t length_ = 0;
};

}  // namespace platform
