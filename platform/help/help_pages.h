// Where WinHelp finds the program's HTML help pages.
#pragma once

#include <string>
#include <string_view>

namespace platform::help {

// The HTML page that stands for a Win16 help file: "kestrova.hlp" is "kestrova.html",
// "winhelp.hlp" is "winhelp.html"; any directory in the name is ignored.
std::string PageNameFor(std::string_view helpFile);

// The first existing copy of `page`: installed beside the program (<prefix>/share/doc/kestrova/,
// the program being in <prefix>/bin), else the source tree's docs/help/ when the program runs
// from the build tree. Empty when there is none.
std::string FindPage(std::string_view page);

// Where the installed copy of `page` belongs; empty when the program's own path is unknown.
std::string InstalledPagePath(std::string_view page);

}  // namespace platform::help
