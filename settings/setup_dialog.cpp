/*
 * Runs the Setup dialog: the controls are filled when it opens, and nothing is stored until Ok, so
 * Cancel needs no undoing. The history choice goes into app.WindowSettings in memory, while the
 * two switches and the default server go straight to the settings file.
 */
#include "settings/setup_dialog.h"

#include <array>

#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "shell/app_state.h"
#include "shell/host_lists.h"
#include "shell/placement.h"
#include "shell/settings_file.h"
#include "shell/window_settings.h"

namespace {

constexpr char WHOIS_SECTION[] = "__WhoIs__";

// The dialog, its static texts and its buttons are painted light grey.
BOOL OnCtlColor(WPARAM wParam, LPARAM lParam) {
    // The high word of lParam tells the kind of control and wParam is its device context. The
    // returned brush fills the background, but the cells behind the text take the colour from
    // SetBkColor, so both are needed. Other kinds, such as the list, get 0 and keep their default
    // colours.
    switch (HIWORD(static_cast<std::uintptr_t>(lParam))) {
        case CTLCOLOR_DLG:
        case CTLCOLOR_STATIC:
        case CTLCOLOR_BTN:
            SetBkColor(static_cast<HDC>(wParam), RGB(192, 192, 192));
            return static_cast<BOOL>(app.hGreyBrush);
        default: return 0;
    }
}

// The two switches beyond the original dialog are written only when they change, so that a
// settings file without them stays as it was.
void WriteSwitches(HWND dialog) {
    // For example, ticking UTF-8 while the setting reads false writes charset=utf-8, and unticking
    // it later writes ascii. A box left as it was writes nothing.
    bool follow = IsDlgButtonChecked(dialog, ID_FOLLOW_REFERRALS) != 0;
    if (follow != FollowReferralsSetting()) WriteSetting("kestrova", "followreferrals", follow ? "1" : "0");
    bool utf8 = IsDlgButtonChecked(dialog, ID_REPLIES_AS_UTF8) != 0;
    if (utf8 != RepliesAsUtf8Setting()) WriteSetting("kestrova", "charset", utf8 ? "utf-8" : "ascii");
}

// The box is sorted, so it shows the alphabetically first server, not the stored default.
BOOL OnInitDialog(HWND dialog) {
    PlaceDialog(dialog, 0);
    CheckDlgButton(dialog, ID_KEEP_HISTORY, app.WindowSettings.history != 0 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, ID_FOLLOW_REFERRALS, FollowReferralsSetting() ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, ID_REPLIES_AS_UTF8, RepliesAsUtf8Setting() ? BST_CHECKED : BST_UNCHECKED);
    LoadHostList(dialog, WHOIS_SECTION, ID_DEFAULT_SERVER, CB_ADDSTRING);
    return TRUE;
}

BOOL OnOk(HWND dialog) {
    std::array<char, 256> server{};
    // The text is copied out while the dialog is still open, as the write below comes after
    // EndDialog. The buffer keeps at most 255 characters.
    GetDlgItemText(dialog, ID_DEFAULT_SERVER, server.data(), static_cast<int>(server.size()));
    app.WindowSettings.history = IsDlgButtonChecked(dialog, ID_KEEP_HISTORY) ? 1 : 0;
    WriteSwitches(dialog);
    EndDialog(dialog, 0);
    // An empty box leaves the stored default untouched.
    if (server[0] != '\0') WriteSetting(WHOIS_SECTION, "default", server.data());
    return TRUE;
}

BOOL OnCancel(HWND dialog) {
    EndDialog(dialog, 0);
    return TRUE;
}

BOOL OnCommand(HWND dialog, WPARAM id) {
    switch (id) {
        case IDOK: return OnOk(dialog);
        case IDCANCEL: return OnCancel(dialog);
        default: return FALSE;
    }
}

}  // namespace

BOOL SETUPDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        // For this message the procedure's return value is itself the brush, not a handled flag.
        case WM_CTLCOLOR: return OnCtlColor(wParam, lParam);
        case WM_INITDIALOG: return OnInitDialog(dialog);
        case WM_COMMAND: return OnCommand(dialog, wParam);
        default: return FALSE;
    }
}

void OpenSetupDialog() {
    DialogBox(app.hInstance, "DLGSETUP", app.hMainWindow, SETUPDLGPROC);
}
