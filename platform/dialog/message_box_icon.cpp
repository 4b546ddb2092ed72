/*
 * Draws the symbol beside a message box's text as a small window class of its own. The control's
 * window text names the symbol, so creating the control with the right text is all the setup it
 * needs, and it keeps no state. Painting reads that text each time and builds the picture from
 * plain shapes and a character in the system font, after the background has been filled with the
 * button-face colour.
 */
#include "platform/dialog/message_box_icon.h"

#include <cstring>

#include "platform/gdi.h"
#include "platform/internal/private_class.h"
#include "platform/window.h"

namespace platform::dialogs {
namespace {

// Transparent mode lets the shape drawn beforehand show around the character, so the shape has to
// come first.
void DrawSymbol(HDC hdc, const RECT& box, const char* symbol, COLORREF colour) {
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, colour);
    HGDIOBJ old = SelectObject(hdc, GetStockObject(SYSTEM_FONT));
    RECT r = box;
    DrawText(hdc, symbol, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(hdc, old);
}

void DrawCircle(HDC hdc, const RECT& box, COLORREF fill) {
    HBRUSH brush = CreateSolidBrush(fill);
    HGDIOBJ oldBrush = SelectObject(hdc, brush);
    HGDIOBJ oldPen = SelectObject(hdc, GetStockObject(BLACK_PEN));
    Ellipse(hdc, box.left, box.top, box.right, box.bottom);
    // The brush must be out of the device context before it is deleted; the stock pen needs no
    // deletion.
    SelectObject(hdc, oldPen);
    SelectObject(hdc, oldBrush);
    DeleteObject(brush);
}

void DrawStop(HDC hdc, const RECT& box) {
    DrawCircle(hdc, box, RGB(255, 0, 0));
    HPEN pen = CreatePen(PS_SOLID, 4, RGB(255, 255, 255));
    HGDIOBJ old = SelectObject(hdc, pen);
    // The white cross keeps 10 pixels from each edge; in a 32 pixel box its strokes run between 10
    // and 22.
    MoveTo(hdc, box.left + 10, box.top + 10);
    LineTo(hdc, box.right - 10, box.bottom - 10);
    MoveTo(hdc, box.right - 10, box.top + 10);
    LineTo(hdc, box.left + 10, box.bottom - 10);
    SelectObject(hdc, old);
    DeleteObject(pen);
}

void DrawExclamation(HDC hdc, const RECT& box) {
    POINT triangle[3] = {{(box.left + box.right) / 2, box.top + 1},
                         {box.right - 1, box.bottom - 2},
                         {box.left + 1, box.bottom - 2}};
    HBRUSH brush = CreateSolidBrush(RGB(255, 255, 0));
    HGDIOBJ oldBrush = SelectObject(hdc, brush);
    HGDIOBJ oldPen = SelectObject(hdc, GetStockObject(BLACK_PEN));
    Polygon(hdc, triangle, 3);
    SelectObject(hdc, oldPen);
    SelectObject(hdc, oldBrush);
    DeleteObject(brush);
    // Lowering only the top edge by 6 moves the centred mark down by 3 pixels, into the wider part
    // of the triangle.
    RECT lower = box;
    lower.top += 6;
    DrawSymbol(hdc, lower, "!", RGB(0, 0, 0));
}

void PaintIcon(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    RECT box;
    GetClientRect(hwnd, &box);
    // Holds 15 characters and the terminator, enough for the longest names IconName gives, which
    // have 11.
    char kind[16];
    GetWindowText(hwnd, kind, sizeof kind);
    if (std::strcmp(kind, "stop") == 0) {
        DrawStop(hdc, box);
    } else if (std::strcmp(kind, "exclamation") == 0) {
        DrawExclamation(hdc, box);
    } else if (std::strcmp(kind, "question") == 0) {
        DrawCircle(hdc, box, RGB(255, 255, 255));
        DrawSymbol(hdc, box, "?", RGB(0, 0, 128));
    } else {
        // Takes "information" and any other text.
        DrawCircle(hdc, box, RGB(255, 255, 255));
        DrawSymbol(hdc, box, "i", RGB(0, 0, 255));
    }
    EndPaint(hwnd, &ps);
}

LRESULT IconWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_PAINT: PaintIcon(hwnd); return 0;
        case WM_ERASEBKGND: {
            // The icon stands on the message box's own background.
            RECT client;
            GetClientRect(hwnd, &client);
            FillRect(static_cast<HDC>(wParam), &client, GetSysColorBrush(COLOR_BTNFACE));
            return 1;
        }
        default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

}  // namespace

LPCSTR MessageBoxIconClass() {
    // Registered once, on the first call, when a message box with an icon builds its template.
    static LPCSTR name = RegisterPrivateClass("#MessageBoxIcon", IconWindowProc);
    return name;
}

}  // namespace platform::dialogs
