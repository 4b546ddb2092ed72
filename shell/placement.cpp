/*
 * Centres a dialog over the main window without changing its size.
 */
#include "shell/placement.h"

#include "platform/window.h"
#include "shell/app_state.h"

void PlaceDialog(HWND dialog, int verticalOffset) {
    RECT rect;
    GetWindowRect(dialog, &rect);
    short w = static_cast<short>(rect.right - rect.left);
    short h = static_cast<short>(rect.bottom - rect.top);
    // A minimized window has no useful client area to centre on.
    if (IsIconic(app.hMainWindow)) {
        MoveWindow(dialog, 0, 0, w, h, FALSE);
        return;
    }
    RECT client;
    GetClientRect(app.hMainWindow, &client);
    POINT centre{static_cast<short>(client.right) / 2, static_cast<short>(client.bottom) / 2};
    ClientToScreen(app.hMainWindow, &centre);
    short x = static_cast<short>(centre.x - w / 2);
    short y = static_cast<short>(centre.y - h / 2);
    if (verticalOffset != 0) y = static_cast<short>(y + verticalOffset);
    // Only the left and top edges are held on the screen: a dialog 200 wide around a centre at x
    // 90 would start at -10 and is moved to 0.
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    MoveWindow(dialog, x, y, w, h, FALSE);
}
