/*
 * Moves lists of strings between combo boxes and sections of the settings file. Loading fills a
 * box from its section, and saving rewrites the section from the box. The history path changes the
 * box first and then saves it, while appending writes one new key and leaves the other entries
 * alone.
 */
#include "shell/host_lists.h"

#include <array>
#include <string>

#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/strings.h"
#include "shell/settings_file.h"

namespace {

constexpr int ENTRY_CAPACITY = HOST_ENTRY_MAX + 1;

// The 16 bytes hold "host", any int with its sign, and the terminator.
std::array<char, 16> EntryKey(int index) {
    std::array<char, 16> key{};
    platform::FormatText(key, "host%d", index);
    return key;
}

}  // namespace

void LoadHostList(HWND dialog, LPCSTR section, int controlId, UINT addMessage) {
    int count = ReadSettingNumber(section, "count", 0, ENTRY_CAPACITY);
    // With no entries the box is left as it was and nothing gets selected.
    if (count <= 0) return;
    // With CB_INSERTSTRING each entry pushes the previous ones down, so going backwards leaves
    // host0 on top.
    for (int i = count - 1; i >= 0; --i) {
        std::array<char, ENTRY_CAPACITY> entry{};
        ReadSetting(section, EntryKey(i).data(), "", entry.data(), ENTRY_CAPACITY);
        SendDlgItemMessage(dialog, controlId, addMessage, 0, reinterpret_cast<LPARAM>(entry.data()));
    }
    SendDlgItemMessage(dialog, controlId, CB_SETCURSEL, 0, 0);
}

void SaveHostList(HWND dialog, LPCSTR section, int controlId, int limit) {
    int count = static_cast<int>(SendDlgItemMessage(dialog, controlId, CB_GETCOUNT, 0, 0));
    // CB_ERR is negative and is stored as an empty list.
    if (count < 0) count = 0;
    if (limit != -1 && count > HOST_LIST_MAX) count = HOST_LIST_MAX;
    WriteSettingNumber(section, "count", count);
    for (int i = 0; i < count; ++i) {
        std::array<char, ENTRY_CAPACITY> entry{};
        // An entry longer than a reader takes is stored cut, never written past the buffer.
        int length = static_cast<int>(SendDlgItemMessage(dialog, controlId, CB_GETLBTEXTLEN, i, 0));
        // A text of 127 characters still fits with its terminator; one of 128 goes through the
        // string below and loses its last character.
        if (length >= 0 && length < ENTRY_CAPACITY) {
            SendDlgItemMessage(dialog, controlId, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(entry.data()));
        } else if (length >= ENTRY_CAPACITY) {
            std::string whole(static_cast<std::size_t>(length) + 1, '\0');
            SendDlgItemMessage(dialog, controlId, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(whole.data()));
            platform::CopyText(entry, whole.c_str());
        }
        WriteSetting(section, EntryKey(i).data(), entry.data());
    }
}

void RecordInHistory(HWND dialog, LPCSTR section, int controlId, LPCSTR text) {
    // The match ignores case, so a new spelling replaces the old one. Inserting before deleting
    // would shift the found index by one.
    LRESULT found =
        SendDlgItemMessage(dialog, controlId, CB_FINDSTRINGEXACT, 0, reinterpret_cast<LPARAM>(text));
    if (found != CB_ERR)
        SendDlgItemMessage(dialog, controlId, CB_DELETESTRING, static_cast<WPARAM>(found), 0);
    SendDlgItemMessage(dialog, controlId, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(text));
    SaveHostList(dialog, section, controlId, HOST_LIST_MAX);
}

void AppendHostEntry(HWND dialog, LPCSTR section, int controlId, LPCSTR text) {
    // The lock is held until the function returns. With three entries stored, the text becomes
    // host3 and the count then becomes 4.
    SettingsUpdate update;
    int count = ReadSettingNumber(section, "count", 0, ENTRY_CAPACITY);
    WriteSetting(section, EntryKey(count).data(), text);
    SendDlgItemMessage(dialog, controlId, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    WriteSettingNumber(section, "count", count + 1);
}
