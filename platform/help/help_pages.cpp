/*
 * Maps the name of a help file to an HTML page and looks for that page on disk, first where an
 * installed program keeps it, then in the source directory.
 */
#include "platform/help/help_pages.h"

#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <system_error>

namespace platform::help {

namespace {

std::filesystem::path ProgramDirectory() {
    std::error_code error;
    auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    // If the link cannot be read, the empty path makes InstalledPagePath return an empty string.
    return error ? std::filesystem::path() : program.parent_path();
}

bool IsFile(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

}  // namespace

// Drops directories with either kind of slash, then lowers the case: DOCS\Game.HLP becomes
// game.html.
std::string PageNameFor(std::string_view helpFile) {
    auto slash = helpFile.find_last_of("/\\");
    std::string name(slash == std::string_view::npos ? helpFile : helpFile.substr(slash + 1));
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // A name that is just .hlp is kept whole and becomes .hlp.html.
    if (name.size() > 4 && name.ends_with(".hlp")) name.resize(name.size() - 4);
    if (!name.ends_with(".html")) name += ".html";
    return name;
}

std::string InstalledPagePath(std::string_view page) {
    std::filesystem::path program = ProgramDirectory();
    if (program.empty()) return {};
    // For a program in /usr/bin this starts from /usr/share/doc.
    return (program.parent_path() / "share" / "doc" / "kestrova" / page).string();
}

std::string FindPage(std::string_view page) {
    if (std::string installed = InstalledPagePath(page); !installed.empty() && IsFile(installed))
        return installed;
    // Set by the build: lets a program run from the build tree find the pages it ships with.
    auto source = std::filesystem::path(KESTROVA_SOURCE_HELP_DIR) / page;
    if (IsFile(source)) return source.string();
    return {};
}

}  // namespace platform::help
