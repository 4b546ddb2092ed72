// The dialog class: its window procedure runs the dialog procedure first and the dialog
// manager's defaults otherwise; dialogs are built here from their templates.
#include <map>
#include <memory>

#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/dialog/dialog_state.h"
#include "platform/gdi.h"
#include "platform/internal/private_class.h"
#include "platform/resources.h"
#include "platform/strings.h"

namespace platform::dialogs {
namespace {

// Owns every dialog's state, keyed by window handle. The map holds pointers, so a DialogState
// stays at the same address while other dialogs come and go; an entry lasts until DialogDefault
// erases it on WM_NCDESTROY.
std::map<HWND, std::unique_ptr<DialogState>>& States() {
    static std::map<HWND, std::unique_ptr<DialogState>> states;
    return states;
}

// The state of the dialog being created, adopted by its first message.
std::unique_ptr<DialogState>& PendingState() {
    // One slot is enough because the window procedure adopts the state before any dialog procedure
    // runs, so a dialog that creates another from its own procedure finds the slot free.
    static std::unique_ptr<DialogState> pending;
    return pending;
}

// Later messages find the state in the map and return at once; the first one moves the pending
// state there. The raw pointer is taken before the move and stays valid, since only ownership
// changes hands. Returns null when the window has no state and none is waiting.
DialogState* Adopt(HWND dialog) {
    if (DialogState* known = StateOf(dialog)) return known;
    if (!PendingState()) return nullptr;
    DialogState* state = PendingState().get();
    States()[dialog] = std::move(PendingState());
    return state;
}

LRESULT DialogWindowProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Must come before DefDlgProc, which looks the state up in the map and would otherwise miss
    // the dialog procedure for the earliest messages.
    Adopt(dialog);
    return DefDlgProc(dialog, msg, wParam, lParam);
}

// The dialog procedure gets the first say through WM_CTLCOLOR, and a nonzero answer is itself the
// brush. Otherwise the button-face colour serves for both the text background and the brush.
HBRUSH DialogBackground(HWND dialog, DialogState* state, HDC hdc) {
    if (state && state->proc) {
        BOOL brush = state->proc(dialog, WM_CTLCOLOR, hdc, MAKELPARAM(dialog, CTLCOLOR_DLG));
        if (brush) return static_cast<HBRUSH>(brush);
    }
    SetBkColor(hdc, GetSysColor(COLOR_BTNFACE));
    return GetSysColorBrush(COLOR_BTNFACE);
}

// Leaves the focus alone if it is already inside the dialog. The remembered control may have been
// destroyed or moved to another parent since, so it is checked before use; failing that, the first
// tab stop gets the focus.
void RestoreFocus(HWND dialog, DialogState* state) {
    if (DialogChildOf(dialog, GetFocus())) return;
    HWND target = state->lastFocus && IsWindow(state->lastFocus) && IsChild(dialog, state->lastFocus)
                      ? state->lastFocus
                      : GetNextDlgTabItem(dialog, 0, FALSE);
    if (target) SetFocus(target);
}

// Moves the default look from one button to another. Each control is asked for its dialog code
// first, so a control that is not a push button never receives a button style. The id is stored
// even if no control has it.
void SetDefaultId(HWND dialog, DialogState* state, int id) {
    HWND old = state->defaultId ? GetDlgItem(dialog, state->defaultId) : 0;
    if (old && (SendMessage(old, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON))
        SendMessage(old, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    state->defaultId = id;
    HWND button = GetDlgItem(dialog, id);
    if (button && (SendMessage(button, WM_GETDLGCODE, 0, 0) & DLGC_UNDEFPUSHBUTTON))
        SendMessage(button, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
}

LRESULT DialogDefault(HWND dialog, DialogState* state, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Reached when the window has no state, for instance after the dialog procedure destroyed the
    // dialog while handling the message.
    if (!state) return DefWindowProc(dialog, msg, wParam, lParam);
    switch (msg) {
        case WM_ERASEBKGND: {
            HDC hdc = static_cast<HDC>(wParam);
            RECT client;
            GetClientRect(dialog, &client);
            FillRect(hdc, &client, DialogBackground(dialog, state, hdc));
            return 1;
        }
        case WM_CTLCOLOR:
            switch (HIWORD(lParam)) {
                case CTLCOLOR_DLG:
                case CTLCOLOR_STATIC:
                case CTLCOLOR_BTN:
                    SetBkColor(static_cast<HDC>(wParam), GetSysColor(COLOR_BTNFACE));
                    return GetSysColorBrush(COLOR_BTNFACE);
                default: return DefWindowProc(dialog, msg, wParam, lParam);
            }
        case WM_CLOSE: {
            // Closing is turned into a press of Cancel, so the dialog procedure decides what
            // happens. A disabled Cancel button refuses with a beep; a dialog without one still
            // gets IDCANCEL, with a null control handle.
            HWND cancel = GetDlgItem(dialog, IDCANCEL);
            if (cancel && !IsWindowEnabled(cancel))
                MessageBeep(0);
            else
                PostMessage(dialog, WM_COMMAND, IDCANCEL, MAKELPARAM(cancel, BN_CLICKED));
            return 0;
        }
        case WM_SETFOCUS: RestoreFocus(dialog, state); return 0;
        case WM_ACTIVATE:
            if (LOWORD(wParam) == WA_INACTIVE) {
                // Recorded only while the focus is still on one of the dialog's controls, so an
                // outside window never replaces the remembered one.
                if (HWND focus = GetFocus(); DialogChildOf(dialog, focus)) state->lastFocus = focus;
            } else {
                RestoreFocus(dialog, state);
            }
            return 0;
        case DM_GETDEFID:
            // The id sits in the low word and DC_HASDEFID in the high word; a plain 0 means that
            // no default is set.
            return state->defaultId ? MAKELONG(static_cast<WORD>(state->defaultId), DC_HASDEFID) : 0;
        case DM_SETDEFID: SetDefaultId(dialog, state, static_cast<int>(wParam)); return TRUE;
        case WM_NEXTDLGCTL: {
            // A nonzero low word of lParam means that wParam is the control's handle. Otherwise
            // wParam is a direction: zero goes to the next tab stop, nonzero to the previous one,
            // counted from the dialog child that holds the focus.
            HWND target = LOWORD(lParam)
                              ? static_cast<HWND>(wParam)
                              : GetNextDlgTabItem(dialog, DialogChildOf(dialog, GetFocus()), wParam != 0);
            if (target) SetDialogFocus(dialog, target);
            return 0;
        }
        case WM_GETFONT: return state->font;
        case WM_NCDESTROY: {
            // The font handle is copied out first because erasing the map entry frees the state.
            // After this, StateOf returns null for the window.
            HFONT font = state->font;
            States().erase(dialog);
            if (font) DeleteObject(font);
            return DefWindowProc(dialog, msg, wParam, lParam);
        }
        default: return DefWindowProc(dialog, msg, wParam, lParam);
    }
}

// Messages whose dialog-procedure result is the message's result itself, not DWL_MSGRESULT.
bool ReturnsProcResult(UINT msg) {
    return msg == WM_CTLCOLOR || msg == WM_INITDIALOG;
}

// Has to run before any template rectangle is converted, since it sets the base units. Without
// DS_SETFONT, a font name or usable metrics, the 8 by 16 defaults stay.
void UseTemplateFont(DialogState* state, const DialogTemplate& tmpl) {
    if (!(tmpl.style & DS_SETFONT) || !tmpl.fontName) return;
    // Points become pixels at 96 per inch: 8 points give 8 * 96 / 72, rounded to 11. The minus
    // sign asks for that character height without internal leading.
    state->font = CreateFont(-MulDiv(tmpl.pointSize, 96, 72), 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0,
                             0, VARIABLE_PITCH | FF_SWISS, tmpl.fontName);
    if (!state->font) return;
    HDC screen = GetDC(0);
    HGDIOBJ old = SelectObject(screen, state->font);
    TEXTMETRIC tm;
    if (GetTextMetrics(screen, &tm) && tm.tmAveCharWidth > 0 && tm.tmHeight > 0) {
        state->baseX = tm.tmAveCharWidth;
        state->baseY = tm.tmHeight;
    }
    SelectObject(screen, old);
    ReleaseDC(0, screen);
}

// Creates the controls in template order, which is also their tab order. Stops at the first
// failure and leaves it to the caller to destroy the dialog along with the controls already made.
bool CreateItems(HWND dialog, DialogState* state, const DialogTemplate& tmpl, HINSTANCE instance) {
    HGDIOBJ font = state->font ? state->font : GetStockObject(SYSTEM_FONT);
    for (const DialogItemTemplate& item : tmpl.items) {
        RECT r = DialogUnitsToPixels(*state, item.x, item.y, item.cx, item.cy);
        HWND control =
            CreateWindow(item.className, item.text ? item.text : "", item.style | WS_CHILD | WS_VISIBLE,
                         r.left, r.top, r.right - r.left, r.bottom - r.top, dialog,
                         static_cast<HMENU>(static_cast<WORD>(item.id)), instance, nullptr);
        if (!control) return false;
        SendMessage(control, WM_SETFONT, font, FALSE);
        // The first control that reports itself as a default push button supplies the default id;
        // later ones do not replace it.
        if (!state->defaultId && (SendMessage(control, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON))
            state->defaultId = item.id;
    }
    return true;
}

}  // namespace

DialogState* StateOf(HWND dialog) {
    auto it = States().find(dialog);
    return it == States().end() ? nullptr : it->second.get();
}

LPCSTR DialogClassName() {
    // The static runs the registration once, on the first call, and keeps the name for later
    // dialogs.
    static LPCSTR name = RegisterPrivateClass("#32770", DialogWindowProc);
    return name;
}

// Four horizontal units make one base width and eight vertical units one base height. With a base
// of 6 by 13, a width of 50 becomes 75 pixels and a height of 14 becomes 23. Sizes are scaled
// apart from positions, so equal controls stay equal wherever they stand.
RECT DialogUnitsToPixels(const DialogState& state, int x, int y, int cx, int cy) {
    RECT r;
    r.left = MulDiv(x, state.baseX, 4);
    r.top = MulDiv(y, state.baseY, 8);
    r.right = r.left + MulDiv(cx, state.baseX, 4);
    r.bottom = r.top + MulDiv(cy, state.baseY, 8);
    return r;
}

HWND DialogChildOf(HWND dialog, HWND hwnd) {
    for (HWND h = hwnd; h && h != dialog; h = GetParent(h)) {
        // GetParent gives the owner for a popup, so the walk ends at a window without WS_CHILD;
        // otherwise an owned popup would count as part of the dialog.
        if (!(GetWindowLong(h, GWL_STYLE) & WS_CHILD)) return 0;
        if (GetParent(h) == dialog) return h;
    }
    return 0;
}

}  // namespace platform::dialogs

using platform::dialogs::DialogState;

LRESULT DefDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    DialogState* state = platform::dialogs::StateOf(dialog);
    if (state && state->proc) {
        // Cleared before each call, so a procedure that handles a message without setting a result
        // returns 0 and not the value left by an earlier one.
        SetWindowLongPtr(dialog, DWL_MSGRESULT, 0);
        BOOL handled = state->proc(dialog, msg, wParam, lParam);
        // The dialog's own state goes with the window whatever the procedure did.
        if (handled && msg != WM_NCDESTROY) {
            if (platform::dialogs::ReturnsProcResult(msg)) return handled;
            // The procedure may have destroyed the dialog, in which case there is no window left
            // to read the result from.
            return IsWindow(dialog) ? GetWindowLongPtr(dialog, DWL_MSGRESULT) : 0;
        }
        // Looked up again because the procedure may have destroyed the dialog, which frees the
        // state the old pointer referred to.
        state = platform::dialogs::StateOf(dialog);
    }
    return platform::dialogs::DialogDefault(dialog, state, msg, wParam, lParam);
}

BOOL MapDialogRect(HWND dialog, RECT* rect) {
    DialogState* state = platform::dialogs::StateOf(dialog);
    if (!state || !rect) return FALSE;
    *rect = platform::dialogs::DialogUnitsToPixels(*state, rect->left, rect->top, rect->right - rect->left,
                                                   rect->bottom - rect->top);
    return TRUE;
}

HWND CreateDialogIndirectParam(HINSTANCE instance, const DialogTemplate* tmpl, HWND owner, DLGPROC proc,
                               LPARAM initParam) {
    if (!tmpl) return 0;
    auto state = std::make_unique<DialogState>();
    state->proc = proc;
    platform::dialogs::UseTemplateFont(state.get(), *tmpl);

    // The window stays hidden until its controls exist and WM_INITDIALOG has run; ShowWindow at
    // the end honours the template's WS_VISIBLE.
    DWORD style = tmpl->style & ~WS_VISIBLE;
    RECT frame = platform::dialogs::DialogUnitsToPixels(*state, tmpl->x, tmpl->y, tmpl->cx, tmpl->cy);
    POINT origin{frame.left, frame.top};
    // The template's position counts from the owner's client area unless DS_ABSALIGN is set or
    // there is no owner; then it is a screen position.
    if (owner && !(style & DS_ABSALIGN)) ClientToScreen(owner, &origin);
    // From here on only the size of the rectangle matters. It grows by the caption and borders, so
    // that the client area keeps the size given in the template.
    OffsetRect(&frame, -frame.left, -frame.top);
    AdjustWindowRect(&frame, style, FALSE);

    platform::dialogs::PendingState() = std::move(state);
    HWND dialog = CreateWindow(platform::dialogs::DialogClassName(), tmpl->caption ? tmpl->caption : "",
                               style, origin.x, origin.y, frame.right - frame.left, frame.bottom - frame.top,
                               owner, 0, instance, nullptr);
    DialogState* created = dialog ? platform::dialogs::Adopt(dialog) : nullptr;
    if (!created) {
        // A state still pending was never adopted, so no WM_NCDESTROY will delete its font; that
        // has to happen here.
        if (HFONT font = platform::dialogs::PendingState() ? platform::dialogs::PendingState()->font : 0)
            DeleteObject(font);
        platform::dialogs::PendingState().reset();
        if (dialog) DestroyWindow(dialog);
        return 0;
    }
    if (!platform::dialogs::CreateItems(dialog, created, *tmpl, instance)) {
        DestroyWindow(dialog);
        return 0;
    }

    HWND first = GetNextDlgTabItem(dialog, 0, FALSE);
    // A nonzero answer asks for the focus to go to the first tab stop; zero means that the
    // procedure has placed it itself. The procedure may also destroy the dialog here, hence the
    // check that follows.
    LRESULT setFocus = SendMessage(dialog, WM_INITDIALOG, first, initParam);
    if (!IsWindow(dialog)) return 0;
    if (setFocus && first) platform::dialogs::SetDialogFocus(dialog, first);
    // Whoever placed the focus, it is remembered now, so that RestoreFocus can return to it on a
    // later activation.
    if (HWND focus = GetFocus(); platform::dialogs::DialogChildOf(dialog, focus)) {
        if (DialogState* s = platform::dialogs::StateOf(dialog)) s->lastFocus = focus;
    }
    if (tmpl->style & WS_VISIBLE) ShowWindow(dialog, SW_SHOW);
    return dialog;
}

HWND CreateDialogParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM initParam) {
    return CreateDialogIndirectParam(instance, platform::FindDialogTemplate(templateName), owner, proc,
                                     initParam);
}

HWND CreateDialog(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc) {
    return CreateDialogParam(instance, templateName, owner, proc, 0);
}
