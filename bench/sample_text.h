// The text the benchmarks send and compress: lines of words as a Finger or WhoIs server writes
// them, LF-ended, with a tab now and then, the same bytes on every run.
#pragma once

#include <cstddef>
#include <string>

// Writes exactly `bytes` bytes of it to `path`; false when the file cannot be written.
bool WriteSampleText(const std::string& path, std::size_t bytes);
