/*
 * Measures the two bands and draws the lower one with its status text. InitStatusLine must run
 * first, because the pane, the toolbar and the drawing here all depend on the border and band
 * height it stores. The current text lives in one buffer: the setters replace it, and painting
 * reads it again whenever the window needs it.
 */
#include "shell/status_line.h"

#include <array>

#include "platform/gdi.h"
#include "platform/strings.h"
#include "platform/window.h"
#include "shell/app_state.h"

namespace {

std::array<char, STATUS_TEXT_SIZE> statusText{};

struct BandRect {
    RECT rect;
    int colour;
};

// The text box inside the sunken panel, for a client area of R × B.
RECT StatusTextBox(int R, int B) {
    // With a border of 1, a band of 23 and a client area of 400 × 300, S is 277 and the box runs
    // from (9, 281) to (391, 297).
    int b = app.border;
    int S = B - app.bandHeight;
    return RECT{9 * b, S + 4 * b, R - 9 * b, B - 3 * b};
}

void DrawStatusText(HDC dc, const RECT& client) {
    int b = app.border;
    int S = client.bottom - app.bandHeight;
    RECT box = StatusTextBox(client.right, client.bottom);
    HGDIOBJ previousFont = SelectObject(dc, app.hStatusFont);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    // ETO_OPAQUE fills the box first, which wipes out a longer earlier text; ETO_CLIPPED cuts a
    // text that is too wide.
    ExtTextOut(dc, 11 * b, S + 4 * b, ETO_OPAQUE | ETO_CLIPPED, &box, statusText.data(),
               static_cast<UINT>(lstrlen(statusText.data())), nullptr);
    SelectObject(dc, previousFont);
}

}  // namespace

void InitStatusLine(HWND) {
    int b = GetSystemMetrics(SM_CYBORDER);
    app.border = static_cast<short>(b);
    HDC screen = GetDC(0);
    // A negative height asks for a character height: 10 points at 96 dots per inch give -13.
    int height = MulDiv(-10, GetDeviceCaps(screen, LOGPIXELSY), 72);
    app.hStatusFont = CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0,
                                 VARIABLE_PITCH | FF_SWISS, "Helv");
    HGDIOBJ previousFont = SelectObject(screen, app.hStatusFont);
    TEXTMETRIC metrics;
    GetTextMetrics(screen, &metrics);
    // The font must not stay selected in a DC that is being given back.
    SelectObject(screen, previousFont);
    ReleaseDC(0, screen);
    // The 7 borders are the 4 above and 3 below the text box, so the box is exactly one text line
    // high.
    app.bandHeight = static_cast<short>(7 * b + metrics.tmHeight + metrics.tmExternalLeading);
}

void SetStatusText(LPCSTR text) {
    platform::CopyText(statusText, text);
    HDC dc = GetDC(app.hMainWindow);
    RECT client;
    GetClientRect(app.hMainWindow, &client);
    DrawStatusText(dc, client);
    ReleaseDC(app.hMainWindow, dc);
}

void SetStatusTextSoon(LPCSTR text) {
    platform::CopyText(statusText, text);
    RECT client;
    GetClientRect(app.hMainWindow, &client);
    RECT box = StatusTextBox(client.right, client.bottom);
    // Block after block arrives before the next paint: the box is invalidated once.
    RECT pending, both;
    // If the union equals the pending rectangle, the box already lies inside it and nothing needs
    // adding.
    if (GetUpdateRect(app.hMainWindow, &pending, FALSE) && UnionRect(&both, &pending, &box) &&
        EqualRect(&both, &pending))
        return;
    InvalidateRect(app.hMainWindow, &box, FALSE);
}

// Points into the shared buffer, so the text changes with the next call of either setter.
LPCSTR CurrentStatusText() {
    return statusText.data();
}

void PaintStatusBand(HWND mainWindow, HDC dc) {
    RECT client;
    GetClientRect(mainWindow, &client);
    int R = client.right;
    int B = client.bottom;
    int b = app.border;
    int S = B - app.bandHeight;
    // Order matters: the face colour goes down first and the edges on top of it. Shadow at the top
    // and left with highlight at the bottom and right makes the panel look sunken.
    const BandRect band[] = {
        {{0, S + 2 * b, R, B}, COLOR_BTNFACE},
        {{8 * b, S + 3 * b, R - 8 * b, S + 4 * b}, COLOR_BTNSHADOW},
        {{8 * b, S + 3 * b, 9 * b, B - 2 * b}, COLOR_BTNSHADOW},
        {{8 * b, B - 3 * b, R - 8 * b, B - 2 * b}, COLOR_BTNHIGHLIGHT},
        {{R - 8 * b, S + 3 * b, R - 7 * b, B - 2 * b}, COLOR_BTNHIGHLIGHT},
        {{0, S + b, R, S + 2 * b}, COLOR_BTNHIGHLIGHT},
        {{0, S, R, S + b}, COLOR_WINDOWTEXT},
    };
    for (const BandRect& part : band) {
        HBRUSH brush = CreateSolidBrush(GetSysColor(part.colour));
        FillRect(dc, &part.rect, brush);
        // Each pass makes its own brush and must free it, or every repaint would leak seven.
        DeleteObject(brush);
    }
    DrawStatusText(dc, client);
}
