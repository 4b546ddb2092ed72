// The keys and the two values the settings writer alternates between.
#pragma once

#include <string>

namespace reliability {

constexpr const char* kSettingsSection = "kestrova";
constexpr int kSettingsKeys = 8;

inline std::string SettingsKey(int index) {
    return "key" + std::to_string(index);
}
// Long enough that a torn write could not pass for either value.
inline std::string SettingsValue(int which) {
    return std::string(300, which == 0 ? 'o' : 'n') + (which == 0 ? "old" : "new");
}

}  // namespace reliability
