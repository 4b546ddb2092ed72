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

// A relative XDG variable is ignored, as the base directory rules ask.
std::string XdgDirectory(const char* variable, const char* fallbackUnderHome) {
    const char* value = std::getenv(variable);
    if (value && value[0] == '/') return WithoutTrailingSlashes(value) + "/kestrova";
    return WithoutTrailingSlashes(HomeDirectory()) + fallbackUnderHome + "/kestrova";
}

}  // namespace

const char* HomeDirectory() {
    static std::string home;
    if (const char* value = std::getenv("HOME"); value && *value) {
        home = value;
    } else if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) {
        home = entry->pw_dir;
    } else {
        home.clear();
    }
    return home.c_str();
}

// Read from the environment at each call, so that a test can point it elsewhere.
const char* SettingsDirectory() {
    static std::string directory;
    directory = XdgDirectory("XDG_CONFIG_HOME", "/.config");
    return directory.c_str();
}

const char* DataDirectory() {
    static std::string directory;
    directory = XdgDirectory("XDG_DATA_HOME", "/.local/share");
    return directory.c_str();
}

const char* CacheDirectory() {
    static std::string directory;
    directory = XdgDirectory("XDG_CACHE_HOME", "/.cache");
    return directory.c_str();
}

}  // namespace platform
