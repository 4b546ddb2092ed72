// The installed desktop entry names the installed programs by their full paths: a desktop
// starts Exec= without the user's shell PATH, and hides an entry whose TryExec= it cannot find.
#pragma once

#include <string>
#include <string_view>

#include "engine/setup_script.h"

// Every Exec= and TryExec= line whose command is the file name of a program of the script gets
// that program's path under `target` instead, quoted and escaped the way desktop entries are;
// the rest of each line (arguments, field codes) and every other line are kept as they are.
std::string EntryWithProgramPaths(std::string_view entry, const SetupScript& script,
                                  const std::string& target);
