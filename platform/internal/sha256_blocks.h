// The SHA-256 compression function, for whole 64-byte blocks: the processor's SHA instructions
// where it has them, else portable code. Both are here so that each can be checked against the
// other on any machine that has the instructions.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::sha256 {

using BlocksFunction = void (*)(std::uint32_t* state, const std::uint8_t* data, std::size_t blocks);

void PortableBlocks(std::uint32_t* state, const std::uint8_t* data, std::size_t blocks);
// The SHA instructions' version; null where the processor lacks them.
BlocksFunction AcceleratedBlocks();

}  // namespace platform::sha256
