// Whether a shell finds the installed programs by name, and the line that makes it.
#pragma once

#include <string>
#include <string_view>

// True when `folder` is one of the folders of `searchPath` (a PATH value); repeated and trailing
// slashes do not count.
bool OnSearchPath(std::string_view folder, std::string_view searchPath);

// The line for a POSIX shell's profile that puts `folder` in front of PATH.
std::string PathExportLine(std::string_view folder);
