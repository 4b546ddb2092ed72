// Text between the programs (UTF-8 where Win16 says ANSI, CR LF line ends) and the desktop (valid
// UTF-8, LF line ends). Internal to platform/sdl.
#pragma once

#include <string>
#include <string_view>

namespace platform::backend {

// The desktop's clipboard holds LF line ends and valid UTF-8 (a program's byte outside a valid
// sequence goes as its Latin-1 character); the programs' holds CR LF.
std::string ClipboardFromProgram(std::string_view text);
std::string ClipboardToProgram(std::string_view utf8);

}  // namespace platform::backend
