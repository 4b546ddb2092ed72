/*
 * Keeps the long-output and watch boxes of a dialog in step with app.modeFlags, and starts the
 * watch timer with the frequency picked in the list.
 */
#include "query/finger_options.h"

#include <array>

#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/strings.h"
#include "query/finger_dialog.h"
#include "query/watch.h"
#include "shell/app_state.h"
#include "shell/settings_file.h"

void FillFrequencies(HWND dialog) {
    for (short minutes : NOTIFY_FREQUENCIES) {
        std::array<char, 8> text{};
        platform::FormatText(text, "%d", minutes);
        SendDlgItemMessage(dialog, ID_FREQUENCY, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.data()));
    }
    // CB_SELECTSTRING matches by prefix, so "3" would fit "30" as well; the search starts at the
    // top of the list, where 3 comes first.
    SendDlgItemMessage(dialog, ID_FREQUENCY, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                       reinterpret_cast<LPARAM>("3"));
}

BOOL ToggleFingerMode(HWND dialog, WORD bit, int box, int partner) {
    // The flag decides and the box follows: the bit is flipped first, then the check mark and the
    // partner's state are set from it.
    app.modeFlags ^= bit;
    bool on = (app.modeFlags & bit) != 0;
    CheckDlgButton(dialog, box, on ? BST_CHECKED : BST_UNCHECKED);
    EnableWindow(GetDlgItem(dialog, partner), on ? FALSE : TRUE);
    return TRUE;
}

void StartWatchIfChosen(HWND dialog) {
    if (!(app.modeFlags & MODE_NOTIFY)) return;
    // Room for two digits and the terminator, which the largest frequency, 60, just fills.
    std::array<char, 3> minutes{};
    GetDlgItemText(dialog, ID_FREQUENCY, minutes.data(), static_cast<int>(minutes.size()));
    app.notifyMinutes = WrappedDecimal16(minutes.data());
    StartWatchTimer();
}
