// libmspack's SZDD decompressor over memory buffers: the reference our expander must agree with.
#pragma once

#include <cstdint>
#include <vector>

// False when libmspack reports an error (what it wrote so far is still in `out`).
bool MspackExpand(const std::vector<std::uint8_t>& in, std::vector<std::uint8_t>* out);
