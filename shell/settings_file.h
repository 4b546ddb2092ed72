// Access to the client's settings file, kestrova.ini in the platform's settings directory.
#pragma once

#include "platform/types.h"

inline constexpr char SETTINGS_FILE[] = "kestrova.ini";

// The WhoIs server that stands for "default" when the settings file names none.
inline constexpr char DEFAULT_WHOIS_SERVER[] = "whois.iana.org";

// Copies the value (cut to capacity-1 characters), also when it is empty, else defaultText;
// returns the number of characters copied.
int ReadSetting(LPCSTR section, LPCSTR key, LPCSTR defaultText, LPSTR buffer, int capacity);
void WriteSetting(LPCSTR section, LPCSTR key, LPCSTR value);
void DeleteSettingsSection(LPCSTR section);
void FlushSettings();

// Holds the settings file's lock for a read-change-write of several keys, so that another
// program sharing the file cannot interleave its own (two appends would take one index).
class SettingsUpdate {
public:
    SettingsUpdate();
    ~SettingsUpdate();
    SettingsUpdate(const SettingsUpdate&) = delete;
    SettingsUpdate& operator=(const SettingsUpdate&) = delete;
};

// The decimal conversion of numeric values: leading blanks, an optional sign, digits up to the
// first other character (none gives 0), wrapped to 16 bits (GetPrivateProfileInt saturates at
// 32 bits instead).
short WrappedDecimal16(LPCSTR text);
// Reads a numeric value whose text is at most capacity-1 characters.
short ReadSettingNumber(LPCSTR section, LPCSTR key, short defaultValue, int capacity);
void WriteSettingNumber(LPCSTR section, LPCSTR key, int value);

// The switches of section [kestrova] beyond the original settings, off unless the file sets
// them: "followreferrals" (non-zero follows WhoIs referrals) and "charset" ("utf-8" shows
// replies as UTF-8; "ascii" and anything else keep the 7-bit conversion).
bool FollowReferralsSetting();
bool RepliesAsUtf8Setting();
