// The caption-less progress window, centred on the screen.
#include "launcher/briska.h"

// Centres the window once, at WM_INITDIALOG, keeping its size: 200 pixels wide on a 640-pixel
// screen, it starts at x = 220.
BOOL progressDlgProc(HWND window, UINT message, WPARAM, LPARAM) {
    if (message == WM_INITDIALOG) {
        RECT r;
        GetWindowRect(window, &r);
        int w = r.right - r.left;
        int h = r.bottom - r.top;
        MoveWindow(window, (GetSystemMetrics(SM_CXSCREEN) - w) / 2, (GetSystemMetrics(SM_CYSCREEN) - h) / 2,
                   w, h, TRUE);
    }
    return FALSE;
}
