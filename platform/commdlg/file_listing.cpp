/*
 * Supplies the file chooser with filter parsing, directory listing and path arithmetic. A filter's
 * pattern text goes through MatchesPatterns to select the files ListDirectory returns, while
 * ResolvePath turns typed text into an absolute path that ParentOf and NameOf can split. Since the
 * root is the empty string, joining with "/" never doubles the slash, and code that touches the
 * disk has to put "/" back.
 */
#include "platform/commdlg/file_listing.h"

#include <fnmatch.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace platform::commdlg {

namespace {

std::string WithoutTrailingSlash(std::string path) {
    while (!path.empty() && path.back() == '/') path.pop_back();
    return path;
}

void SortIgnoringCase(std::vector<std::string>& names) {
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return strcasecmp(a.c_str(), b.c_str()) < 0;
    });
}

}  // namespace

std::vector<FilterPair> ParseFilter(const char* filter) {
    std::vector<FilterPair> pairs;
    if (!filter) return pairs;
    while (*filter) {
        FilterPair pair;
        pair.description = filter;
        filter += pair.description.size() + 1;
        // A description with no patterns after it ends the list and is dropped.
        if (!*filter) break;
        pair.patterns = filter;
        filter += pair.patterns.size() + 1;
        pairs.push_back(std::move(pair));
    }
    return pairs;
}

bool MatchesPatterns(std::string_view name, std::string_view patterns) {
    std::string text(name);
    std::size_t start = 0;
    // With `<=`, empty `patterns` still take one pass, whose empty pattern matches nothing; after
    // the last pattern, start is size + 1 and the loop ends.
    while (start <= patterns.size()) {
        std::size_t end = patterns.find(';', start);
        if (end == std::string_view::npos) end = patterns.size();
        std::string pattern(patterns.substr(start, end - start));
        // Strips leading blanks, so "*.txt; *.asc" works; an all-blank pattern becomes empty.
        pattern.erase(0, pattern.find_first_not_of(' '));
        // "*.*" is every file, with or without a dot, as on DOS.
        if (pattern == "*.*" ||
            (!pattern.empty() && fnmatch(pattern.c_str(), text.c_str(), FNM_CASEFOLD) == 0))
            return true;
        start = end + 1;
    }
    return false;
}

bool HasWildcards(std::string_view text) {
    return text.find_first_of("*?") != std::string_view::npos;
}

DirectoryListing ListDirectory(const std::string& directory, std::string_view patterns) {
    DirectoryListing listing;
    std::error_code error;
    std::filesystem::directory_iterator it(directory.empty() ? "/" : directory, error);
    // A directory that cannot be opened gives empty lists, not a failure.
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.') continue;
        // Kept apart from `error` so that one entry whose type cannot be read is skipped without
        // ending the listing.
        std::error_code typeError;
        if (it->is_directory(typeError))
            listing.directories.push_back(name);
        else if (it->is_regular_file(typeError) && MatchesPatterns(name, patterns))
            listing.files.push_back(name);
    }
    SortIgnoringCase(listing.directories);
    SortIgnoringCase(listing.files);
    return listing;
}

std::string ResolvePath(const std::string& directory, std::string_view typed) {
    // Purely textual, so the path need not exist and symbolic links are not followed: "../b/"
    // typed in "/home/a" gives "/home/b".
    std::filesystem::path path(typed.starts_with('/') ? std::string(typed)
                                                      : directory + "/" + std::string(typed));
    std::string normal = path.lexically_normal().string();
    return normal == "/" ? std::string() : WithoutTrailingSlash(normal);
}

std::string ParentOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    // "/home" gives the empty string, which is the root.
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string WithDefaultExtension(const std::string& path, std::string_view extension) {
    std::string name = NameOf(path);
    // Searching from index 1 lets ".profile" still gain an extension, while "a.txt" stays as it
    // is.
    if (extension.empty() || name.find('.', 1) != std::string::npos) return path;
    return path + "." + std::string(extension);
}

bool IsDirectory(const std::string& path) {
    struct stat status {};
    return stat(path.empty() ? "/" : path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool Exists(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0;
}

std::string CurrentDirectory() {
    std::error_code error;
    std::string here = std::filesystem::current_path(error).string();
    // A failed lookup also gives the empty string, so the caller starts at the root.
    return error || here == "/" ? std::string() : WithoutTrailingSlash(here);
}

}  // namespace platform::commdlg
