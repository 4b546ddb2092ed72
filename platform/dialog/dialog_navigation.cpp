// The dialog manager's keyboard interface: Tab order, groups, Enter, Esc and mnemonics.
#include <cctype>
#include <vector>

#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/dialog/dialog_state.h"
#include "platform/strings.h"

namespace platform::dialogs {
namespace {

// A snapshot in child order, which is also the order for Tab, groups and mnemonics. Messages sent
// while walking it cannot upset the iteration.
std::vector<HWND> Controls(HWND dialog) {
    std::vector<HWND> controls;
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) controls.push_back(c);
    return controls;
}

DWORD StyleOf(HWND hwnd) {
    // GetWindowLong merges the current visible and enabled flags into the style, so the tests on
    // these bits see the present state.
    return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
}

// By its own style: a dialog's controls are walked before the dialog itself is shown.
bool Usable(HWND hwnd) {
    DWORD style = StyleOf(hwnd);
    return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

// Asks the control which keys it wants and what kind it is. Passing the message along lets it
// answer for that very key; without one, the question is general.
UINT DialogCode(HWND hwnd, MSG* msg = nullptr) {
    return static_cast<UINT>(
        SendMessage(hwnd, WM_GETDLGCODE, msg ? msg->wParam : 0, reinterpret_cast<LPARAM>(msg)));
}

bool IsPushButton(UINT code) {
    return code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON);
}

// -1 for a window that is not in the list. FindMnemonic and GetNextDlgTabItem use that as the sign
// to start from an end.
int IndexOf(const std::vector<HWND>& controls, HWND hwnd) {
    for (std::size_t i = 0; i < controls.size(); ++i)
        if (controls[i] == hwnd) return static_cast<int>(i);
    return -1;
}

// The default push button follows the focus: a focused push button is the default one, and
// otherwise the dialog's default id is.
void FollowFocusWithDefault(HWND dialog, HWND focused) {
    HWND wanted = 0;
    if (focused && IsPushButton(DialogCode(focused))) {
        wanted = focused;
    } else if (DialogState* state = StateOf(dialog); state && state->defaultId) {
        wanted = GetDlgItem(dialog, state->defaultId);
    }
    // Messages go just to buttons whose look must change. With OK as the default id, moving from
    // an edit field to Cancel turns OK plain and Cancel default; moving back reverses it.
    for (HWND c : Controls(dialog)) {
        UINT code = DialogCode(c);
        if ((code & DLGC_DEFPUSHBUTTON) && c != wanted)
            SendMessage(c, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
        else if ((code & DLGC_UNDEFPUSHBUTTON) && c == wanted)
            SendMessage(c, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    }
}

// The character after a single '&' in text, 0 when there is none.
char MnemonicOf(const char* text) {
    for (const char* p = text; *p; ++p) {
        if (*p != '&') continue;
        // A doubled '&' stands for the character itself, so both are skipped: "Save && &Exit"
        // gives 'E'. A lone '&' at the end returns the terminator, which also means none.
        if (p[1] == '&') {
            ++p;
            continue;
        }
        return p[1];
    }
    return 0;
}

bool HasMnemonic(HWND control, char key) {
    char className[32];
    GetClassName(control, className, sizeof className);
    bool isStatic = lstrcmpi(className, "STATIC") == 0;
    // Other classes are left out because their text is content: an '&' typed into an edit field is
    // no mnemonic.
    if (!isStatic && lstrcmpi(className, "BUTTON") != 0) return false;
    if (isStatic && (StyleOf(control) & SS_NOPREFIX)) return false;
    char text[256];
    GetWindowText(control, text, sizeof text);
    char m = MnemonicOf(text);
    return m && std::toupper(static_cast<unsigned char>(m)) == std::toupper(static_cast<unsigned char>(key));
}

// The control whose text carries that mnemonic, searching on from the focus and wrapping.
HWND FindMnemonic(HWND dialog, HWND focus, char key) {
    std::vector<HWND> controls = Controls(dialog);
    int n = static_cast<int>(controls.size());
    int start = IndexOf(controls, focus);
    for (int step = 1; step <= n; ++step) {
        // With 4 controls and the focus at 2 the order is 3, 0, 1, 2, so the focused control comes
        // last. Without a focus, start is -1 and the search begins at 0; adding n keeps the sum
        // from going negative.
        HWND c = controls[static_cast<std::size_t>((start + step + n) % n)];
        // Only visibility counts here, so a disabled control can match; ActivateMnemonic then does
        // nothing with it, and the key is still used up.
        if ((StyleOf(c) & WS_VISIBLE) && HasMnemonic(c, key)) return c;
    }
    return 0;
}

// A static text's mnemonic moves to the control after it.
void ActivateMnemonic(HWND dialog, HWND target) {
    UINT code = DialogCode(target);
    if (code & DLGC_STATIC) {
        std::vector<HWND> controls = Controls(dialog);
        // Looks forward without wrapping, past further static texts and controls that are hidden
        // or disabled. If nothing suitable follows, the focus stays where it is.
        for (std::size_t i = static_cast<std::size_t>(IndexOf(controls, target)) + 1; i < controls.size();
             ++i) {
            if (!Usable(controls[i])) continue;
            if (DialogCode(controls[i]) & DLGC_STATIC) continue;
            SetDialogFocus(dialog, controls[i]);
            return;
        }
        return;
    }
    if (!Usable(target)) return;
    if (IsPushButton(code)) {
        // A push button is clicked without a call to SetDialogFocus, unlike the check boxes and
        // radio buttons below, which get the focus first.
        SendMessage(target, BM_CLICK, 0, 0);
        return;
    }
    SetDialogFocus(dialog, target);
    if (code & (DLGC_BUTTON | DLGC_RADIOBUTTON)) SendMessage(target, BM_CLICK, 0, 0);
}

void PressButton(HWND dialog, int id) {
    HWND button = GetDlgItem(dialog, id);
    // A disabled button blocks its command with a beep. A missing one does not: Esc sends IDCANCEL
    // even in a dialog without a Cancel button, with 0 as the button handle.
    if (button && !IsWindowEnabled(button)) {
        MessageBeep(0);
        return;
    }
    SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(id), MAKELPARAM(button, BN_CLICKED));
}

// Picks the command for Enter: a focused push button first, then the dialog's default id, then
// IDOK. The high word must be checked, as a plain 0 answer means that there is no default.
int EnterCommand(HWND dialog, HWND focusChild) {
    if (focusChild && IsPushButton(DialogCode(focusChild))) return GetDlgCtrlID(focusChild);
    LRESULT def = SendMessage(dialog, DM_GETDEFID, 0, 0);
    if (HIWORD(def) == DC_HASDEFID) return LOWORD(def);
    return IDOK;
}

// True means the key is used up; false sends it on to the control. code holds the wishes of the
// window the key was meant for, which can be an edit field inside the control in focusChild.
bool HandleKeyDown(HWND dialog, MSG* msg, HWND focusChild, UINT code) {
    switch (msg->wParam) {
        case VK_TAB:
            if (code & (DLGC_WANTTAB | DLGC_WANTALLKEYS)) return false;
            if (HWND next = GetNextDlgTabItem(dialog, focusChild, GetKeyState(VK_SHIFT) < 0))
                SetDialogFocus(dialog, next);
            return true;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN: {
            if (code & (DLGC_WANTARROWS | DLGC_WANTALLKEYS)) return false;
            bool back = msg->wParam == VK_LEFT || msg->wParam == VK_UP;
            HWND next = GetNextDlgGroupItem(dialog, focusChild, back);
            // GetNextDlgGroupItem returns the same control when the group has no other usable one;
            // clicking it again would be a needless command.
            if (next && next != focusChild) {
                SetDialogFocus(dialog, next);
                // Arrow keys move the selection along with the focus in a group of radio buttons.
                if (DialogCode(next) & DLGC_RADIOBUTTON) SendMessage(next, BM_CLICK, 0, 0);
            }
            return true;
        }
        case VK_RETURN:
            if (code & DLGC_WANTALLKEYS) return false;
            PressButton(dialog, EnterCommand(dialog, focusChild));
            return true;
        case VK_ESCAPE:
            if (code & DLGC_WANTALLKEYS) return false;
            PressButton(dialog, IDCANCEL);
            return true;
        default: return false;
    }
}

// The characters of keys the dialog manager has already acted on.
bool SwallowedChar(WPARAM ch, UINT code) {
    // These conditions must match those in HandleKeyDown: a control that was given the Tab, Enter
    // or Esc key must get its character as well.
    if (ch == '\t') return !(code & (DLGC_WANTTAB | DLGC_WANTALLKEYS));
    if (ch == '\r' || ch == 27) return !(code & DLGC_WANTALLKEYS);
    return false;
}

}  // namespace

void SetDialogFocus(HWND dialog, HWND control) {
    if (!control) return;
    SetFocus(control);
    // A combo box hands the focus to its edit field, which is the one to select (EM_SETSEL means
    // something else to the combo box itself).
    HWND focus = GetFocus();
    char className[32];
    GetClassName(focus, className, sizeof className);
    // Selects from 0 to 0xFFFF, the whole text, so that typing replaces it, but just in controls
    // that report DLGC_HASSETSEL.
    if (focus && lstrcmpi(className, "COMBOBOX") != 0 && (DialogCode(focus) & DLGC_HASSETSEL))
        SendMessage(focus, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
    FollowFocusWithDefault(dialog, control);
    // Remembers the dialog's own child, not the edit field inside a combo box that may really hold
    // the focus.
    if (DialogState* state = StateOf(dialog)) state->lastFocus = control;
}

}  // namespace platform::dialogs

using namespace platform::dialogs;

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    std::vector<HWND> controls = Controls(dialog);
    int n = static_cast<int>(controls.size());
    if (n == 0) return 0;
    int start = IndexOf(controls, control);
    // Chosen so that the first step lands on an end: forward gives (n - 1 + 1) % n = 0, backward
    // gives (0 - 1 + 2n) % n = n - 1.
    if (start < 0) start = previous ? 0 : n - 1;
    for (int step = 1; step <= n; ++step) {
        int i = previous ? (start - step + 2 * n) % n : (start + step) % n;
        HWND c = controls[static_cast<std::size_t>(i)];
        if (c != control && Usable(c) && (StyleOf(c) & WS_TABSTOP)) return c;
    }
    // No other tab stop was found, so the caller gets back what it passed in, which may be 0.
    return control;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
    std::vector<HWND> controls = Controls(dialog);
    int at = IndexOf(controls, control);
    if (at < 0) return 0;
    int n = static_cast<int>(controls.size());
    // The group runs from the nearest WS_GROUP at or before the control up to the next one. With
    // WS_GROUP on 1 and 4 and the control at 2, first is 1, last is 4 and size is 3.
    int first = at;
    while (first > 0 && !(StyleOf(controls[static_cast<std::size_t>(first)]) & WS_GROUP)) --first;
    int last = at + 1;
    while (last < n && !(StyleOf(controls[static_cast<std::size_t>(last)]) & WS_GROUP)) ++last;
    int size = last - first;
    for (int step = 1; step < size; ++step) {
        int offset = at - first;
        // Wraps within the group: in that example, forward from 3 gives 1 + (2 + 1) % 3 = 1. Steps
        // stop short of size, so the control itself is not tried.
        int i = first + (previous ? (offset - step + size) % size : (offset + step) % size);
        HWND c = controls[static_cast<std::size_t>(i)];
        if (Usable(c)) return c;
    }
    return control;
}

BOOL IsDialogMessage(HWND dialog, MSG* msg) {
    if (!msg || !IsWindow(dialog)) return FALSE;
    // Messages for other windows are left to the caller's loop, which must translate and dispatch
    // them itself.
    if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
    HWND focusChild = DialogChildOf(dialog, GetFocus());
    switch (msg->message) {
        case WM_KEYDOWN: {
            // The window that receives the key is asked, while the search for the next control
            // starts from focusChild.
            UINT code = DialogCode(msg->hwnd, msg);
            if (HandleKeyDown(dialog, msg, focusChild, code)) return TRUE;
            break;
        }
        case WM_CHAR: {
            UINT code = DialogCode(msg->hwnd, msg);
            if (SwallowedChar(msg->wParam, code)) return TRUE;
            // A control that takes characters gets the letter as text. Plain letters work as
            // mnemonics just where the focus does not want them.
            if (code & DLGC_WANTCHARS) break;
            if (HWND target = FindMnemonic(dialog, focusChild, static_cast<char>(msg->wParam))) {
                ActivateMnemonic(dialog, target);
                return TRUE;
            }
            break;
        }
        case WM_SYSCHAR:
            // Alt with a letter skips the DLGC_WANTCHARS test, so mnemonics can be reached from an
            // edit field too.
            if (HWND target = FindMnemonic(dialog, focusChild, static_cast<char>(msg->wParam))) {
                ActivateMnemonic(dialog, target);
                return TRUE;
            }
            break;
        default: break;
    }
    TranslateMessage(msg);
    DispatchMessage(msg);
    // A click moves the focus too, and the default push button follows it there.
    if (msg->message == WM_LBUTTONDOWN && IsWindow(dialog)) {
        // Read after the dispatch, since handling the click is what moves the focus. The handler
        // may also have destroyed the dialog, hence the IsWindow test.
        if (HWND focused = DialogChildOf(dialog, GetFocus())) {
            FollowFocusWithDefault(dialog, focused);
            if (DialogState* state = StateOf(dialog)) state->lastFocus = focused;
        }
    }
    // TRUE also for messages that were merely dispatched, so that loops such as RunModalLoop do
    // not dispatch them twice.
    return TRUE;
}
