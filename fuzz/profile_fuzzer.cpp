// A profile file read, changed with one edit and written back: reading and writing without an
// edit gives the same bytes; an edit changes one place only (one line, or lines added in one
// place), the edited key reads back as written, and every other key keeps its value.
//
// Input: an operation byte, a section choice, a key choice, a value up to the first NUL, then the
// file's bytes.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/profile/profile_document.h"

using platform::profile::ProfileDocument;

namespace {

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// The section names that stand in headers, in file order.
std::vector<std::string> SectionNames(std::string_view bytes) {
    std::vector<std::string> names;
    while (!bytes.empty() && names.size() < 16) {
        std::size_t lf = bytes.find('\n');
        std::string_view line = bytes.substr(0, lf);
        // A CR belongs to the line end only before an LF.
        if (lf != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
        line = Trimmed(line);
        if (!line.empty() && line.front() == '[') {
            std::string_view name = line.substr(1);
            names.emplace_back(Trimmed(name.substr(0, name.find(']'))));
        }
        if (lf == std::string_view::npos) break;
        bytes.remove_prefix(lf + 1);
    }
    return names;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] + 32) : a[i];
        char y = b[i] >= 'A' && b[i] <= 'Z' ? static_cast<char>(b[i] + 32) : b[i];
        if (x != y) return false;
    }
    return true;
}

// The bytes of `before` that `after` no longer holds, between their common prefix and suffix.
std::string_view Removed(std::string_view before, std::string_view after) {
    std::size_t prefix = 0;
    while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix]) ++prefix;
    std::size_t suffix = 0;
    while (suffix < before.size() - prefix && suffix < after.size() - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    return before.substr(prefix, before.size() - prefix - suffix);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    std::string_view input(reinterpret_cast<const char*>(data), size);
    int operation = data[0] % 3;
    std::size_t sectionChoice = data[1];
    std::size_t keyChoice = data[2];
    input.remove_prefix(3);
    std::size_t nul = input.find('\0');
    if (nul == std::string_view::npos) return 0;
    std::string value(Trimmed(input.substr(0, nul)));
    std::string_view file = input.substr(nul + 1);
    if (value.find_first_of("\r\n") != std::string::npos) return 0;

    ProfileDocument document = ProfileDocument::Parse(file);
    if (document.Serialize() != file) __builtin_trap();

    std::vector<std::string> sections = SectionNames(file);
    std::string section = sectionChoice < sections.size() ? sections[sectionChoice] : "New_Section";
    std::vector<std::string_view> keys = document.KeyNames(section);
    std::string key = keyChoice < keys.size() ? std::string(keys[keyChoice]) : "newkey";
    // An edit names a section and key as the programs do: without brackets, '=' or blanks around.
    if (section.find_first_of("[]=\r\n") != std::string::npos ||
        key.find_first_of("[]=\r\n;") != std::string::npos || key.empty() || Trimmed(key) != key ||
        section.empty())
        return 0;

    ProfileDocument edited = ProfileDocument::Parse(file);
    switch (operation) {
        case 0: edited.SetValue(section, key, value); break;
        case 1: edited.DeleteKey(section, key); break;
        default: edited.DeleteSection(section); break;
    }
    std::string written = edited.Serialize();
    ProfileDocument reread = ProfileDocument::Parse(written);
    if (reread.Serialize() != written) __builtin_trap();

    if (operation == 0) {
        if (Removed(file, written).find('\n') != std::string_view::npos) __builtin_trap();
        std::optional<std::string_view> now = reread.Value(section, key);
        if (!now || *now != value) __builtin_trap();
    }
    if (operation == 1) {
        std::string_view gone = Removed(file, written);
        if (gone.empty() != (keys.size() <= keyChoice)) __builtin_trap();
    }
    if (operation == 2 && !reread.KeyNames(section).empty()) __builtin_trap();

    for (const std::string& other : sections) {
        bool editedSection = SameName(other, section);
        if (operation == 2 && editedSection) continue;
        for (std::string_view name : document.KeyNames(other)) {
            if (editedSection && SameName(name, key)) continue;
            if (document.Value(other, name) != reread.Value(other, name)) __builtin_trap();
        }
    }
    return 0;
}
