// VELDOR.INF, the setup engine's script:
//
//   ; a comment
//   [Setup]
//   Product=Kestrova
//   Target=~/.local                  the default target directory ("~" is $HOME)
//   [Files]
//   kestrova_=bin/kestrova,program   a source file in the given directory = its place under the target
//   kestrova.desktop_=share/applications/kestrova.desktop,entry
//                                    a desktop entry: names the programs by their installed paths
//
// Section and key names ignore letter case; blanks around names and values are dropped.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/install_record.h"

struct InstallFile {
    std::string source;         // a plain file name
    std::string destination;    // relative to the target, '/' separated
    bool program = false;       // gets execute permission
    bool desktopEntry = false;  // its Exec= and TryExec= get the installed programs' paths
};

struct SetupScript {
    std::string product;
    std::string target;
    std::vector<InstallFile> files;
};

// False, with the line in `badLine` (1-based), when a line cannot be read or a name would reach
// outside its directory: a source must be a plain file name, a destination a relative path
// without "." or ".." parts. A script without product, target or files is refused too (badLine 0).
bool ParseSetupScript(std::string_view text, SetupScript* script, int* badLine);

// "~" and "~/..." are taken relative to `home`; anything else, or anything without a home, is left
// as it is.
std::string ExpandHome(std::string_view path, std::string_view home);
