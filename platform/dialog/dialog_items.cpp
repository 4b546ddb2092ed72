// Reading and setting a dialog's controls by id.
#include <cctype>

#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/strings.h"

namespace {

// Parses Win16's SetDlgItemInt forms: blanks, an optional minus sign (signed only), decimal digits.
bool ParseInt(const char* text, BOOL isSigned, long* value) {
    const char* p = text;
    while (*p == ' ') ++p;
    bool negative = false;
    // In the unsigned form a minus sign is left in place and fails the digit test below.
    if (isSigned && *p == '-') {
        negative = true;
        ++p;
    }
    if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
    long v = 0;
    for (; std::isdigit(static_cast<unsigned char>(*p)); ++p) {
        v = v * 10 + (*p - '0');
        // Checked at each digit, so v is at most 65535 before the next multiplication and a long
        // run of digits cannot overflow it.
        if (v > 65535) return false;
    }
    // Whatever follows the digits makes the text invalid, a trailing blank too.
    if (*p != '\0') return false;
    if (negative) v = -v;
    // "40000" is accepted as unsigned but refused as signed, where the limit is 32767.
    if (isSigned ? (v < -32768 || v > 32767) : v > 65535) return false;
    *value = v;
    return true;
}

}  // namespace

HWND GetDlgItem(HWND dialog, int id) {
    // Both sides are cut to 16 bits, so an id passed as -1 finds a control stored as 65535. Among
    // duplicates, the first in child order wins.
    WORD wanted = static_cast<WORD>(id);
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (static_cast<WORD>(GetDlgCtrlID(c)) == wanted) return c;
    return 0;
}

BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text) {
    HWND control = GetDlgItem(dialog, id);
    return control ? SetWindowText(control, text) : FALSE;
}

int GetDlgItemText(HWND dialog, int id, LPSTR buffer, int capacity) {
    HWND control = GetDlgItem(dialog, id);
    if (!control) {
        // Leaves a valid empty string for callers that do not look at the returned length.
        if (buffer && capacity > 0) buffer[0] = '\0';
        return 0;
    }
    return GetWindowText(control, buffer, capacity);
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
    char text[16];
    if (isSigned)
        platform::FormatText(text, sizeof text, "%d", static_cast<int>(static_cast<short>(value)));
    else
        platform::FormatText(text, sizeof text, "%u", value & 0xFFFF);
    return SetDlgItemText(dialog, id, text);
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
    char text[64];
    if (translated) *translated = FALSE;
    if (!GetDlgItem(dialog, id)) return 0;
    GetDlgItemText(dialog, id, text, sizeof text);
    long value = 0;
    if (!ParseInt(text, isSigned, &value)) return 0;
    if (translated) *translated = TRUE;
    // A negative result wraps in UINT: -5 comes back as -5 when the caller casts it to int.
    return static_cast<UINT>(value);
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
    HWND button = GetDlgItem(dialog, id);
    if (!button) return FALSE;
    SendMessage(button, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
    HWND button = GetDlgItem(dialog, id);
    return button ? static_cast<UINT>(SendMessage(button, BM_GETCHECK, 0, 0)) : 0;
}

BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId) {
    // Both ends are included and ids without a control are skipped. A checkId outside the range
    // clears the whole group.
    for (int id = firstId; id <= lastId; ++id)
        if (HWND button = GetDlgItem(dialog, id)) SendMessage(button, BM_SETCHECK, id == checkId, 0);
    return TRUE;
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam) {
    HWND control = GetDlgItem(dialog, id);
    // 0 for a missing control cannot be told from a control that answers 0.
    return control ? SendMessage(control, msg, wParam, lParam) : 0;
}
