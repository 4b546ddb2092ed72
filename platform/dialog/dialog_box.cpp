// Modal dialog boxes: their own message loop, with the owner disabled while they run.
#include "platform/dialog.h"
#include "platform/dialog/dialog_state.h"
#include "platform/resources.h"

namespace {

// Runs the dialog's loop until EndDialog; a WM_QUIT taken meanwhile is put back for the outer loop.
void RunModalLoop(HWND dialog) {
    MSG msg;
    for (;;) {
        platform::dialogs::DialogState* state = platform::dialogs::StateOf(dialog);
        if (!state || state->ended) return;
        if (!GetMessage(&msg, 0, 0, 0)) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        if (!IsDialogMessage(dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
}

}  // namespace

int DialogBoxIndirectParam(HINSTANCE instance, const DialogTemplate* tmpl, HWND owner, DLGPROC proc,
                           LPARAM initParam) {
    if (!tmpl) return -1;
    // A child cannot own a dialog: its top-level window does.
    while (owner && (GetWindowLong(owner, GWL_STYLE) & WS_CHILD)) owner = GetParent(owner);
    bool disabledOwner = owner && IsWindowEnabled(owner);
    if (disabledOwner) EnableWindow(owner, FALSE);
    HWND dialog = CreateDialogIndirectParam(instance, tmpl, owner, proc, initParam);
    platform::dialogs::DialogState* state = dialog ? platform::dialogs::StateOf(dialog) : nullptr;
    if (!state) {
        if (disabledOwner) EnableWindow(owner, TRUE);
        return -1;
    }
    state->modal = true;
    if (disabledOwner) state->disabledOwner = owner;
    if (!state->ended) {
        ShowWindow(dialog, SW_SHOW);
        UpdateWindow(dialog);
        RunModalLoop(dialog);
    }
    state = platform::dialogs::StateOf(dialog);
    int result = state ? state->result : -1;
    // The owner comes back before the dialog goes, so that activation returns to it.
    if (disabledOwner) EnableWindow(owner, TRUE);
    if (owner && IsWindow(owner)) SetActiveWindow(owner);
    if (IsWindow(dialog)) DestroyWindow(dialog);
    return result;
}

int DialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM initParam) {
    return DialogBoxIndirectParam(instance, platform::FindDialogTemplate(templateName), owner, proc,
                                  initParam);
}

int DialogBox(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc) {
    return DialogBoxParam(instance, templateName, owner, proc, 0);
}

BOOL EndDialog(HWND dialog, int result) {
    platform::dialogs::DialogState* state = platform::dialogs::StateOf(dialog);
    if (!state) return FALSE;
    state->ended = true;
    state->result = result;
    // As in Windows, the box goes at once and its owner takes input again, although a modal loop
    // ends only when the dialog procedure returns: work the procedure does after EndDialog (a
    // query that waits on the network) runs with the owner usable, so its Cancel can be pressed.
    if (state->disabledOwner) {
        HWND owner = state->disabledOwner;
        state->disabledOwner = 0;
        if (IsWindow(owner)) EnableWindow(owner, TRUE);
    }
    ShowWindow(dialog, SW_HIDE);
    return TRUE;
}
