/*
 * Creates, enables and paints the row of buttons above the pane. Their handles are kept in the
 * shared record, and their ids reach the main window as ordinary commands. The band height must be
 * known before the buttons are made, and the grey brush must exist before the band is painted.
 */
#include "shell/toolbar.h"

#include "platform/gdi.h"
#include "platform/window.h"
#include "shell/app_state.h"
#include "shell/command_ids.h"

namespace {

constexpr DWORD BUTTON_STYLE = WS_CHILD | WS_VISIBLE | WS_TABSTOP;

HWND CreateToolbarButton(HWND mainWindow, HINSTANCE instance, LPCSTR caption, UINT id, int x) {
    // A band of 23 with a border of 1 gives a height of 19, so the button covers y 2 to 21.
    int height = app.bandHeight - 2 * app.border - 2;
    return CreateWindow("BUTTON", caption, BUTTON_STYLE, x, 2, 60, height, mainWindow, static_cast<HMENU>(id),
                        instance, nullptr);
}

}  // namespace

void CreateToolbar(HWND mainWindow, HINSTANCE instance) {
    // Buttons 60 wide stand 64 apart. With a border of 1 they start at 8, 72, 136, 200 and 264;
    // Cancel is created first but stands last.
    int x = 8 * app.border;
    app.hCancelButton = CreateToolbarButton(mainWindow, instance, "&Cancel", CMD_CANCEL_BUTTON, x + 256);
    app.hFingerButton = CreateToolbarButton(mainWindow, instance, "Fi&nger", CMD_FINGER_BUTTON, x);
    app.hWhoIsButton = CreateToolbarButton(mainWindow, instance, "&WhoIs", CMD_WHOIS_BUTTON, x + 64);
    app.hAddBkButton = CreateToolbarButton(mainWindow, instance, "A&ddBk", CMD_ADDBK_BUTTON, x + 128);
    app.hClearButton = CreateToolbarButton(mainWindow, instance, "Cle&ar", CMD_CLEAR_BUTTON, x + 192);
}

// Clear is not touched here, so it stays usable in both states.
void SetToolbarState(int enable) {
    BOOL on = enable != 0 ? TRUE : FALSE;
    EnableWindow(app.hFingerButton, on);
    EnableWindow(app.hWhoIsButton, on);
    EnableWindow(app.hAddBkButton, on);
    EnableWindow(app.hCancelButton, !on);
}

void PaintToolbarBand(HWND mainWindow, HDC dc) {
    RECT client;
    GetClientRect(mainWindow, &client);
    RECT band{0, 0, client.right, app.bandHeight};
    FillRect(dc, &band, app.hGreyBrush);
}

void RepaintToolbarButtons() {
    for (HWND button :
         {app.hFingerButton, app.hWhoIsButton, app.hAddBkButton, app.hClearButton, app.hCancelButton}) {
        InvalidateRect(button, nullptr, TRUE);
    }
}
