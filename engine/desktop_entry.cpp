#include "engine/desktop_entry.h"

namespace {

const InstallFile* ProgramNamed(const SetupScript& script, std::string_view name) {
    for (const InstallFile& file : script.files) {
        std::string_view destination = file.destination;
        if (file.program && destination.substr(destination.rfind('/') + 1) == name) return &file;
    }
    return nullptr;
}

// The escapes of a desktop entry's string values.
std::string StringValue(std::string_view text) {
    std::string value;
    for (char c : text) {
        switch (c) {
            case '\\': value += "\\\\"; break;
            case '\n': value += "\\n"; break;
            case '\t': value += "\\t"; break;
            case '\r': value += "\\r"; break;
            default: value += c;
        }
    }
    return value;
}

// An Exec= argument: quoted when it holds a reserved character, with '"', '`', '$' and '\'
// escaped inside the quotes and '%' doubled so that it is no field code; then the string escapes
// on top, which is why a backslash in the path ends up as four.
std::string ExecArgument(std::string_view path) {
    bool quoted = path.find_first_of(" \t\n\r\"'\\><~|&;$*?#()`") != std::string_view::npos;
    std::string argument;
    if (quoted) argument += '"';
    for (char c : path) {
        if (quoted && (c == '"' || c == '`' || c == '$' || c == '\\')) argument += '\\';
        if (c == '%') argument += '%';
        argument += c;
    }
    if (quoted) argument += '"';
    return StringValue(argument);
}

}  // namespace

std::string EntryWithProgramPaths(std::string_view entry, const SetupScript& script,
                                  const std::string& target) {
    std::string result;
    while (!entry.empty()) {
        std::string_view::size_type end = entry.find('\n');
        std::string_view line = entry.substr(0, end == std::string_view::npos ? entry.size() : end + 1);
        entry.remove_prefix(line.size());
        for (std::string_view key : {std::string_view("Exec="), std::string_view("TryExec=")}) {
            if (line.substr(0, key.size()) != key) continue;
            std::string_view value = line.substr(key.size());
            std::string_view command = value.substr(0, value.find_first_of(" \t\r\n"));
            const InstallFile* program = ProgramNamed(script, command);
            if (program == nullptr) break;
            std::string path = target + "/" + program->destination;
            result += key;
            result += key == "Exec=" ? ExecArgument(path) : StringValue(path);
            line.remove_prefix(key.size() + command.size());
            break;
        }
        result += line;
    }
    return result;
}
