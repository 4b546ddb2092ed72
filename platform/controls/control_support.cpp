/*
 * Gives the control procedures their common ground: unpacking message arguments, asking the parent
 * for colours, notifying it, measuring a line and drawing solid fills and edges. ControlColours
 * and NotifyParent send messages, so the parent's code runs before they return, and a caller must
 * check that its window still exists before using its state after a note. LineHeightOf and the
 * painting code both go through FontOrSystem, so they agree when no font is set. No state is kept
 * between calls.
 */
#include "platform/controls/control_support.h"

namespace platform::controls {

HBRUSH ControlColours(HWND control, HDC hdc, UINT kind) {
    bool onWindow = kind == CTLCOLOR_EDIT || kind == CTLCOLOR_LISTBOX;
    int background = onWindow ? COLOR_WINDOW : COLOR_BTNFACE;
    // Defaults go in first, so a parent that answers without setting colours still leaves usable
    // ones.
    SetTextColor(hdc, GetSysColor(onWindow ? COLOR_WINDOWTEXT : COLOR_BTNTEXT));
    SetBkColor(hdc, GetSysColor(background));
    HWND parent = GetParent(control);
    LRESULT chosen =
        parent ? SendMessage(parent, WM_CTLCOLOR, hdc, MAKELPARAM(control, static_cast<WORD>(kind))) : 0;
    return chosen ? static_cast<HBRUSH>(chosen) : GetSysColorBrush(background);
}

void NotifyParent(HWND control, UINT code) {
    HWND parent = GetParent(control);
    if (!parent) return;
    SendMessage(parent, WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(control)),
                MAKELPARAM(control, static_cast<WORD>(code)));
}

LRESULT PaintControl(HWND hwnd, void (*paint)(HWND hwnd, HDC hdc)) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    if (hdc) paint(hwnd, hdc);
    EndPaint(hwnd, &ps);
    return 0;
}

std::string TextOf(HWND hwnd) {
    int length = GetWindowTextLength(hwnd);
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    GetWindowText(hwnd, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

HFONT FontOrSystem(HFONT font) {
    return font ? font : GetStockObject(SYSTEM_FONT);
}

// The height of an extent is the font's cell; unlike GetTextMetrics it needs no character widths.
int LineHeightOf(HFONT font) {
    HDC screen = GetDC(0);
    HGDIOBJ old = SelectObject(screen, FontOrSystem(font));
    SIZE cell{};
    GetTextExtentPoint(screen, "", 0, &cell);
    SelectObject(screen, old);
    ReleaseDC(0, screen);
    // The fallback keeps the result above zero, which matters to callers that divide by it.
    return cell.cy > 0 ? cell.cy : 16;
}

void FillSolid(HDC hdc, const RECT& r, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(hdc, &r, brush);
    DeleteObject(brush);
}

void DrawEdge3D(HDC hdc, const RECT& r, bool raised) {
    HBRUSH light = GetSysColorBrush(COLOR_BTNHIGHLIGHT);
    HBRUSH dark = GetSysColorBrush(COLOR_BTNSHADOW);
    HBRUSH topLeft = raised ? light : dark;
    HBRUSH bottomRight = raised ? dark : light;
    // The top strip stops one pixel short, so the corner at the top right belongs to the
    // right-hand edge.
    RECT top{r.left, r.top, r.right - 1, r.top + 1};
    RECT left{r.left, r.top, r.left + 1, r.bottom - 1};
    RECT bottom{r.left, r.bottom - 1, r.right, r.bottom};
    RECT right{r.right - 1, r.top, r.right, r.bottom};
    FillRect(hdc, &top, topLeft);
    FillRect(hdc, &left, topLeft);
    FillRect(hdc, &bottom, bottomRight);
    FillRect(hdc, &right, bottomRight);
}

int IndexArgument(WPARAM wParam) {
    WORD value = LOWORD(wParam);
    return value == 0xFFFF ? -1 : static_cast<int>(value);
}

POINT MousePoint(LPARAM lParam) {
    // The cast to short keeps the sign: during a capture the mouse can be left of or above the
    // window, and 0xFFFF then means -1.
    return POINT{static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam))),
                 static_cast<short>(HIWORD(static_cast<std::uintptr_t>(lParam)))};
}

DWORD StyleOf(HWND hwnd) {
    return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
}
bool HasStyle(HWND hwnd, DWORD bits) {
    return (StyleOf(hwnd) & bits) == bits;
}

}  // namespace platform::controls
