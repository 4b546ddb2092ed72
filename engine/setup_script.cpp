/*
 * Reads the INI-like setup script into a product, a target and a list of files. ParseSetupScript
 * walks the lines and remembers the current section, handing each entry of the files section to
 * ParseFileLine, which checks both names before storing them. The script is filled as lines are
 * read, so after a failure it may hold a part of them.
 */
#include "engine/setup_script.h"

#include <strings.h>

namespace {
// Dropping a trailing '\r' lets scripts with CR LF line ends read the same.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// The lengths must match first: strncasecmp stops at the view's length, so "prog" would otherwise
// pass for "program".
bool Is(std::string_view a, const char* b) {
    return a.size() == std::char_traits<char>::length(b) && strncasecmp(a.data(), b, a.size()) == 0;
}

bool IsPlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string_view::npos;
}

// An entry "A.EX_=bin/a, program" gives source "A.EX_", destination "bin/a" and the program flag.
// The first comma splits the value, so a destination cannot hold one, and a second flag makes the
// line fail.
bool ParseFileLine(std::string_view key, std::string_view value, InstallFile* file) {
    std::string_view destination = value;
    std::string_view::size_type comma = value.find(',');
    if (comma != std::string_view::npos) {
        std::string_view flag = Trim(value.substr(comma + 1));
        if (Is(flag, "program"))
            file->program = true;
        else if (Is(flag, "entry"))
            file->desktopEntry = true;
        else
            return false;
        destination = Trim(value.substr(0, comma));
    }
    if (!IsPlainName(key) || !IsSafeRelativePath(destination)) return false;
    file->source = key;
    file->destination = destination;
    return true;
}
}  // namespace

// With home "/home/u", "~/x" becomes "/home/u/x"; "~bob/x" stays as it is, as does every path when
// home is empty.
std::string ExpandHome(std::string_view path, std::string_view home) {
    if (home.empty()) return std::string(path);
    if (path == "~") return std::string(home);
    if (path.substr(0, 2) == "~/") return std::string(home) + std::string(path.substr(1));
    return std::string(path);
}

// While lines are read, *badLine holds the current number, so an early return leaves it at the
// offending line. False with 0 means that every line was readable but the product, the target or
// the files are missing.
bool ParseSetupScript(std::string_view text, SetupScript* script, int* badLine) {
    enum class Section { None, Setup, Files, Other } section = Section::None;
    *script = SetupScript();
    int lineNumber = 0;
    while (!text.empty()) {
        std::string_view::size_type end = text.find('\n');
        std::string_view line = Trim(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++lineNumber;
        *badLine = lineNumber;
        if (line.empty() || line.front() == ';') continue;
        if (line.front() == '[') {
            // A lone "[" fails here too, so the size minus two below cannot wrap.
            if (line.back() != ']') return false;
            std::string_view name = Trim(line.substr(1, line.size() - 2));
            // Entries of unknown sections are skipped, though each still needs its '='.
            section = Is(name, "Setup")   ? Section::Setup
                      : Is(name, "Files") ? Section::Files
                                          : Section::Other;
            continue;
        }
        std::string_view::size_type eq = line.find('=');
        if (eq == std::string_view::npos) return false;
        std::string_view key = Trim(line.substr(0, eq));
        std::string_view value = Trim(line.substr(eq + 1));
        if (section == Section::Setup && Is(key, "Product")) {
            script->product = value;
        } else if (section == Section::Setup && Is(key, "Target")) {
            script->target = value;
        } else if (section == Section::Files) {
            InstallFile file;
            if (!ParseFileLine(key, value, &file)) return false;
            script->files.push_back(file);
        } else if (section == Section::None) {
            // An entry ahead of the first section header is an error.
            return false;
        }
    }
    *badLine = 0;
    return !script->product.empty() && !script->target.empty() && !script->files.empty();
}
