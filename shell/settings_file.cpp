/*
 * Wraps the platform's profile functions so that they all work on the one settings file. Numbers
 * travel as decimal text: they are formatted on writing and parsed by WrappedDecimal16 on reading.
 * Code that changes several dependent keys holds a SettingsUpdate for as long as it works.
 */
#include "shell/settings_file.h"

#include <array>

#include "platform/profile.h"
#include "platform/strings.h"

int ReadSetting(LPCSTR section, LPCSTR key, LPCSTR defaultText, LPSTR buffer, int capacity) {
    return GetPrivateProfileString(section, key, defaultText, buffer, capacity, SETTINGS_FILE);
}

void WriteSetting(LPCSTR section, LPCSTR key, LPCSTR value) {
    WritePrivateProfileString(section, key, value, SETTINGS_FILE);
}

void DeleteSettingsSection(LPCSTR section) {
    // A null key removes the whole section.
    WritePrivateProfileString(section, nullptr, nullptr, SETTINGS_FILE);
}

void FlushSettings() {
    // Three nulls write out what the profile cache still holds.
    WritePrivateProfileString(nullptr, nullptr, nullptr, SETTINGS_FILE);
}

SettingsUpdate::SettingsUpdate() {
    LockPrivateProfile(SETTINGS_FILE);
}

SettingsUpdate::~SettingsUpdate() {
    UnlockPrivateProfile();
}

// Examples: "70000" gives 4464, "40000" gives -25536 and "-5x" gives -5. Wrapping at 32 bits on
// the way never disturbs the low 16.
short WrappedDecimal16(LPCSTR text) {
    const char* p = text;
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f') ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = (*p++ == '-');
    // Unsigned arithmetic wraps; only the low 16 bits are kept anyway.
    std::uint32_t value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) value = value * 10 + static_cast<std::uint32_t>(*p - '0');
    if (negative) value = 0u - value;
    return static_cast<short>(static_cast<std::uint16_t>(value));
}

// The default passes through the same parser as a stored value. A key that is present but empty
// reads as 0, not as the default.
short ReadSettingNumber(LPCSTR section, LPCSTR key, short defaultValue, int capacity) {
    std::array<char, 16> defaultText{};
    platform::FormatText(defaultText, "%d", defaultValue);
    std::array<char, 128> value{};
    int usable = capacity < static_cast<int>(value.size()) ? capacity : static_cast<int>(value.size());
    ReadSetting(section, key, defaultText.data(), value.data(), usable);
    return WrappedDecimal16(value.data());
}

void WriteSettingNumber(LPCSTR section, LPCSTR key, int value) {
    std::array<char, 16> text{};
    platform::FormatText(text, "%d", value);
    WriteSetting(section, key, text.data());
}

bool FollowReferralsSetting() {
    // Text without leading digits, such as "yes", parses as 0 and leaves the switch off.
    return ReadSettingNumber("kestrova", "followreferrals", 0, 8) != 0;
}

bool RepliesAsUtf8Setting() {
    std::array<char, 16> value{};
    ReadSetting("kestrova", "charset", "ascii", value.data(), static_cast<int>(value.size()));
    // The comparison ignores case, so "UTF-8" counts too.
    return lstrcmpi(value.data(), "utf-8") == 0;
}
