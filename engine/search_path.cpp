/*
 * Compares folders with PATH entries by spelling alone, after evening out their slashes; the file
 * system is not consulted, so symbolic links are not followed.
 */
#include "engine/search_path.h"

namespace {
// "/usr//bin/" becomes "/usr/bin", while "//" keeps one slash as the root.
std::string Normal(std::string_view folder) {
    std::string normal;
    for (char c : folder) {
        if (c == '/' && !normal.empty() && normal.back() == '/') continue;
        normal += c;
    }
    while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
    return normal;
}
}  // namespace

bool OnSearchPath(std::string_view folder, std::string_view searchPath) {
    std::string wanted = Normal(folder);
    for (;;) {
        std::string_view::size_type colon = searchPath.find(':');
        std::string_view entry = searchPath.substr(0, colon);
        // An empty entry is the current directory, which is no place to be found from.
        if (!entry.empty() && Normal(entry) == wanted) return true;
        if (colon == std::string_view::npos) return false;
        searchPath.remove_prefix(colon + 1);
    }
}

std::string PathExportLine(std::string_view folder) {
    std::string line = "export PATH=\"";
    // These four characters keep their meaning inside double quotes, so each gets a backslash; the
    // final $PATH stays bare for the shell to expand.
    for (char c : folder) {
        if (c == '"' || c == '\\' || c == '$' || c == '`') line += '\\';
        line += c;
    }
    line += ":$PATH\"";
    return line;
}
