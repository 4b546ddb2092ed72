// What the Save As dialog shows and how it turns a typed name into a path. Directories are
// written without a trailing '/', the root being the empty string.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::commdlg {

struct FilterPair {
    std::string description;
    std::string patterns;  // "*.txt" or "*.txt;*.asc"
};

// The pairs of a filter text: description, patterns, ..., ended by an empty text.
std::vector<FilterPair> ParseFilter(const char* filter);

// True when `name` matches one of the ';'-separated patterns, ignoring letter case.
bool MatchesPatterns(std::string_view name, std::string_view patterns);

bool HasWildcards(std::string_view text);

struct DirectoryListing {
    std::vector<std::string> directories;  // without "." and ".."
    std::vector<std::string> files;        // regular files matching the patterns
};

// Names starting with '.' are hidden, as on the desktop; both lists are sorted ignoring case.
DirectoryListing ListDirectory(const std::string& directory, std::string_view patterns);

// The directory `typed` names or is in, made absolute against `directory` and normalised
// ("a/../b" is "b").
std::string ResolvePath(const std::string& directory, std::string_view typed);

std::string ParentOf(const std::string& path);
std::string NameOf(const std::string& path);

// `path` with ".ext" added when its name has no extension (no '.' after its first character).
std::string WithDefaultExtension(const std::string& path, std::string_view extension);

bool IsDirectory(const std::string& path);
bool Exists(const std::string& path);

std::string CurrentDirectory();

}  // namespace platform::commdlg
