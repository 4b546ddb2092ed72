// The SZDD expander behind LZCopy, written against the byte streams (platform/byte_stream.h) so
// that it runs on files and on memory buffers alike.
#pragma once

#include "platform/byte_stream.h"

namespace platform::lz {

// Copies `source` to `sink` whole, expanding it when it is an SZDD stream (mode 'A'). Returns the
// number of bytes written, or an LZERROR_* code (see platform/lzexpand.h).
long ExpandOrCopy(ByteSource& source, ByteSink& sink);

}  // namespace platform::lz
