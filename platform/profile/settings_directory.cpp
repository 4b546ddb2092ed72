#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/program.h"

namespace platform {
namespace {

std::string WithoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string HomeDirectory() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return "";
}

}  // namespace

// Read from the environment at each call, so that a test can point it elsewhere. A relative
// XDG_CONFIG_HOME is ignored, as the base directory rules ask.
const char* SettingsDirectory() {
    static std::string directory;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/')
        directory = WithoutTrailingSlashes(config) + "/kestrova";
    else
        directory = WithoutTrailingSlashes(HomeDirectory()) + "/.config/kestrova";
    return directory.c_str();
}

}  // namespace platform
