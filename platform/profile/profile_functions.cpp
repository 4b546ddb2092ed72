// The Win16 profile calls over the cached documents.
#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/profile.h"
#include "platform/profile/atomic_file.h"
#include "platform/profile/profile_cache.h"
#include "platform/program.h"

using platform::profile::CurrentDocument;
using platform::profile::DirectoryLock;
using platform::profile::ProfileDocument;
using platform::profile::ProfilePath;

namespace {

bool HasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

bool IsBareName(const char* fileName) {
    return std::strchr(fileName, '/') == nullptr;
}

int CopyCut(std::string_view text, LPSTR buffer, int capacity) {
    std::size_t count = std::min(text.size(), static_cast<std::size_t>(capacity - 1));
    std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
    return static_cast<int>(count);
}

// Each key name followed by a NUL, the list ended by a second NUL, as Win16 gives them for a
// null key; the list is cut to fit and still ends with two NULs.
int CopyKeyList(const std::vector<std::string_view>& names, LPSTR buffer, int capacity) {
    if (capacity < 2) {
        buffer[0] = '\0';
        return 0;
    }
    std::size_t room = static_cast<std::size_t>(capacity) - 2;
    std::size_t used = 0;
    for (std::string_view name : names) {
        if (used >= room) break;
        std::size_t count = std::min(name.size(), room - used);
        std::memcpy(buffer + used, name.data(), count);
        used += count;
        buffer[used++] = '\0';
    }
    buffer[used] = '\0';
    if (used == 0) buffer[1] = '\0';
    return static_cast<int>(used);
}

// Leading blanks and tabs, an optional sign, then digits up to the first other character; the
// magnitude saturates at 32 bits (the client's own reader wraps at 16).
int SaturatedDecimal32(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > 0xFFFFFFFFLL) value = 0xFFFFFFFFLL;
    }
    return static_cast<int>(negative ? -value : value);
}

// The file a write replaces: the end of its symbolic links, with the settings directory made
// first for a bare name. Null when there is none to write.
std::optional<std::string> WriteTarget(const char* fileName) {
    if (IsBareName(fileName) && !platform::profile::MakeDirectories(platform::SettingsDirectory()))
        return std::nullopt;
    return platform::profile::LinkTarget(ProfilePath(fileName));
}

// The locks taken by LockPrivateProfile, innermost last.
std::vector<std::unique_ptr<DirectoryLock>>& HeldLocks() {
    static std::vector<std::unique_ptr<DirectoryLock>> locks;
    return locks;
}

}  // namespace

int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultText, LPSTR buffer, int capacity,
                            LPCSTR fileName) {
    if (!buffer || capacity <= 0) return 0;
    std::string_view fallback = defaultText ? defaultText : "";
    if (!section || !fileName || !*fileName) return CopyCut(fallback, buffer, capacity);
    const ProfileDocument* document = CurrentDocument(ProfilePath(fileName));
    if (!document) return key ? CopyCut(fallback, buffer, capacity) : CopyKeyList({}, buffer, capacity);
    if (!key) return CopyKeyList(document->KeyNames(section), buffer, capacity);
    std::optional<std::string_view> value = document->Value(section, key);
    return CopyCut(value ? *value : fallback, buffer, capacity);
}

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR fileName) {
    if (!section || !key || !fileName || !*fileName) return static_cast<UINT>(defaultValue);
    const ProfileDocument* document = CurrentDocument(ProfilePath(fileName));
    std::optional<std::string_view> value = document ? document->Value(section, key) : std::nullopt;
    return static_cast<UINT>(value ? SaturatedDecimal32(*value) : defaultValue);
}

BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName) {
    // Every write already reached the disk; a flush makes the next read go to it too.
    if (!section && !key && !value) {
        platform::profile::ForgetCachedDocuments();
        return TRUE;
    }
    if (!section || !fileName || !*fileName) return FALSE;
    // A line break would start a line of its own: a new key or section in the file.
    std::string_view sectionName = section;
    if (HasLineBreak(sectionName) || sectionName.find(']') != std::string_view::npos) return FALSE;
    if ((key && HasLineBreak(key)) || (value && HasLineBreak(value))) return FALSE;

    // Under the lock the file is re-read if another program changed it, and this change is
    // applied to what is there; a file the user protected, or one that is no settings file at
    // all, is never replaced.
    std::optional<std::string> target = WriteTarget(fileName);
    if (!target) return FALSE;
    DirectoryLock lock(*target);
    if (!lock.Held() || !platform::profile::MayReplace(*target)) return FALSE;
    const ProfileDocument* current = CurrentDocument(*target);
    if (!current) return FALSE;
    ProfileDocument document = *current;
    bool changed = !key     ? document.DeleteSection(sectionName)
                   : !value ? document.DeleteKey(sectionName, key)
                            : document.SetValue(sectionName, key, value);
    if (!changed) return TRUE;
    return platform::profile::StoreDocument(*target, document) ? TRUE : FALSE;
}

BOOL LockPrivateProfile(LPCSTR fileName) {
    std::optional<std::string> target = fileName && *fileName ? WriteTarget(fileName) : std::nullopt;
    auto lock = std::make_unique<DirectoryLock>(target ? *target : std::string());
    bool held = target && lock->Held();
    HeldLocks().push_back(std::move(lock));
    return held ? TRUE : FALSE;
}

void UnlockPrivateProfile() {
    if (!HeldLocks().empty()) HeldLocks().pop_back();
}
