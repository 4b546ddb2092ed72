// Whole small files, for the engine's script and entries and for the install record.
#pragma once

#include <string>

// Reads a file of at most 4 MiB whole; false when it cannot be read or is larger.
bool ReadWholeFile(const std::string& path, std::string* out);
