/*
 * Turns a key name such as "Ctrl+Shift+A" into a virtual key, a typed character and modifier
 * flags. ParseKeyName strips modifiers from the left into a local KeyStroke, then ParseBaseKey
 * resolves what remains. Modifiers must come first, because the case of a typed letter depends on
 * the shift flag. The caller's KeyStroke is written only on success.
 */
#include "platform/testing/key_names.h"

#include <cctype>
#include <string>

#include "platform/strings.h"
#include "platform/window.h"

namespace platform::driver {
namespace {

struct NamedKey {
    const char* name;
    UINT virtualKey;
    char character;
};

constexpr NamedKey kNamedKeys[] = {
    {"Enter", VK_RETURN, '\r'},   {"Esc", VK_ESCAPE, 27},   {"Escape", VK_ESCAPE, 27},
    {"Tab", VK_TAB, '\t'},        {"Space", VK_SPACE, ' '}, {"Up", VK_UP, 0},
    {"Down", VK_DOWN, 0},         {"Left", VK_LEFT, 0},     {"Right", VK_RIGHT, 0},
    {"Home", VK_HOME, 0},         {"End", VK_END, 0},       {"Delete", VK_DELETE, 0},
    {"Backspace", VK_BACK, '\b'}, {"PageUp", VK_PRIOR, 0},  {"PageDown", VK_NEXT, 0},
    {"Insert", VK_INSERT, 0},
};

bool ParseBaseKey(std::string_view name, KeyStroke* out) {
    for (const NamedKey& key : kNamedKeys) {
        if (!EqualsIgnoringCase(name, key.name)) continue;
        out->virtualKey = key.virtualKey;
        out->character = key.character;
        return true;
    }
    // Reading name[0] needs a non-empty name, which ParseKeyName checks first. A lone "F" fails
    // the length test and is handled as a letter below. "F12" gives n = 12 and so VK_F1 + 11,
    // which is VK_F12.
    if ((name[0] == 'F' || name[0] == 'f') && name.size() >= 2 && name.size() <= 3) {
        int n = 0;
        for (char c : name.substr(1)) {
            if (!std::isdigit(static_cast<unsigned char>(c))) return false;
            n = n * 10 + (c - '0');
        }
        if (n < 1 || n > 12) return false;
        out->virtualKey = VK_F1 + static_cast<UINT>(n - 1);
        return true;
    }
    // The casts to unsigned char matter: the ctype functions are undefined for negative char
    // values.
    if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0]))) {
        unsigned char c = static_cast<unsigned char>(name[0]);
        out->virtualKey = static_cast<UINT>(std::toupper(c));
        // The key types its lower-case letter, or the capital with Shift.
        out->character = static_cast<char>(out->shift ? std::toupper(c) : std::tolower(c));
        return true;
    }
    return false;
}

}  // namespace

bool ParseKeyName(std::string_view name, KeyStroke* out) {
    KeyStroke key;
    for (;;) {
        std::size_t plus = name.find('+');
        // A plus at either end is not taken as a separator. "Ctrl+" therefore stays whole and is
        // rejected by ParseBaseKey.
        if (plus == std::string_view::npos || plus == 0 || plus + 1 == name.size()) break;
        std::string_view modifier = name.substr(0, plus);
        if (EqualsIgnoringCase(modifier, "Ctrl") || EqualsIgnoringCase(modifier, "Control"))
            key.control = true;
        else if (EqualsIgnoringCase(modifier, "Alt"))
            key.alt = true;
        else if (EqualsIgnoringCase(modifier, "Shift"))
            key.shift = true;
        else
            return false;
        name = name.substr(plus + 1);
    }
    if (name.empty() || !ParseBaseKey(name, &key)) return false;
    *out = key;
    return true;
}

}  // namespace platform::driver
