// Text between the programs (8-bit ANSI, taken as Latin-1, CR LF line ends) and SDL (UTF-8).
// Internal to platform/sdl.
#pragma once

#include <string>
#include <string_view>

namespace platform::backend {

std::string Latin1ToUtf8(std::string_view latin1);
// Characters beyond Latin-1 (and malformed sequences) become `replacement`; 0 drops them.
std::string Utf8ToLatin1(std::string_view utf8, char replacement);

// The desktop's clipboard holds LF line ends; the programs' holds CR LF.
std::string ClipboardFromProgram(std::string_view latin1);
std::string ClipboardToProgram(std::string_view utf8);

}  // namespace platform::backend
