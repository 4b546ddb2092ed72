// STATIC: texts (left, centred, right, with '&' mnemonics unless SS_NOPREFIX), icons and rectangles.
#include <string>

#include "platform/controls/control_support.h"

namespace platform::controls {
namespace {

// Both handles are only held here: erasing the state destroys neither the font nor the icon.
struct Static {
    HFONT font = 0;
    HICON icon = 0;
};

StateTable<Static>& States() {
    static StateTable<Static> states;
    return states;
}

// The low four bits hold one kind as a number, not as separate flags, so they are compared whole.
// SS_NOPREFIX lies outside them and is tested on its own.
DWORD Kind(HWND hwnd) {
    return StyleOf(hwnd) & 0x0F;
}

// An icon's name in a template: "#12" for a number, else a resource name.
HICON IconNamed(HWND hwnd, const std::string& name) {
    // The window's own instance, so the icon comes from the resources of the module that created
    // the control.
    auto instance = static_cast<HINSTANCE>(GetWindowWord(hwnd, GWW_HINSTANCE));
    // "#12" loads the icon numbered 12. A lone "#" is too short for this and is taken as a name.
    if (name.size() > 1 && name[0] == '#')
        return LoadIcon(instance, MAKEINTRESOURCE(static_cast<WORD>(std::atoi(name.c_str() + 1))));
    return name.empty() ? 0 : LoadIcon(instance, name.c_str());
}

void PaintText(HWND hwnd, HDC hdc, const RECT& client, HBRUSH background) {
    FillRect(hdc, &client, background);
    DWORD style = StyleOf(hwnd);
    UINT format = DT_EXPANDTABS;
    switch (Kind(hwnd)) {
        case SS_CENTER: format |= DT_CENTER | DT_WORDBREAK; break;
        case SS_RIGHT: format |= DT_RIGHT | DT_WORDBREAK; break;
        case SS_SIMPLE:
        case SS_LEFTNOWORDWRAP: format |= DT_LEFT | DT_SINGLELINE; break;
        default: format |= DT_LEFT | DT_WORDBREAK; break;
    }
    if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
    // Comes after the caller's ControlColours, so grey overrides any text colour set there.
    if (!IsWindowEnabled(hwnd)) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
    SetBkMode(hdc, TRANSPARENT);
    std::string text = TextOf(hwnd);
    RECT area = client;
    DrawText(hdc, text.c_str(), -1, &area, format);
}

// Kinds without a case of their own are painted as text. The rectangles and the frame use system
// colours, so they follow the user's colour scheme. SS_BLACKFRAME draws the border alone and
// leaves the interior as it was.
void Paint(HWND hwnd, HDC hdc) {
    Static& s = *States().Find(hwnd);
    RECT client;
    GetClientRect(hwnd, &client);
    SelectObject(hdc, FontOrSystem(s.font));
    HBRUSH background = ControlColours(hwnd, hdc, CTLCOLOR_STATIC);
    switch (Kind(hwnd)) {
        case SS_ICON:
            FillRect(hdc, &client, background);
            if (s.icon) DrawIcon(hdc, 0, 0, s.icon);
            break;
        case SS_BLACKRECT: FillRect(hdc, &client, GetSysColorBrush(COLOR_WINDOWFRAME)); break;
        case SS_GRAYRECT: FillRect(hdc, &client, GetSysColorBrush(COLOR_BTNSHADOW)); break;
        case SS_WHITERECT: FillRect(hdc, &client, GetSysColorBrush(COLOR_WINDOW)); break;
        case SS_BLACKFRAME: FrameRect(hdc, &client, GetSysColorBrush(COLOR_WINDOWFRAME)); break;
        default: PaintText(hwnd, hdc, client, background); break;
    }
}

// As in the list box, the state exists from WM_NCCREATE to WM_NCDESTROY, and other messages get
// the default handling.
LRESULT StaticWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) States().Create(hwnd);
    Static* s = States().Find(hwnd);
    if (!s) return DefWindowProc(hwnd, msg, wParam, lParam);
    switch (msg) {
        case WM_CREATE:
            // For an icon control the window text given at creation is the icon's name. It is read
            // only here, so a later WM_SETTEXT does not change the icon.
            if (Kind(hwnd) == SS_ICON) s->icon = IconNamed(hwnd, TextOf(hwnd));
            return 0;
        case WM_NCDESTROY: States().Erase(hwnd); return DefWindowProc(hwnd, msg, wParam, lParam);
        case WM_PAINT: return PaintControl(hwnd, Paint);
        // Nothing is erased beforehand; the text and icon kinds fill their own background in
        // painting.
        case WM_ERASEBKGND: return 1;
        case WM_GETDLGCODE: return DLGC_STATIC;
        case WM_SETFONT:
            s->font = static_cast<HFONT>(wParam);
            if (LOWORD(static_cast<std::uintptr_t>(lParam))) InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case WM_GETFONT: return s->font;
        case WM_SETTEXT: {
            // The default handling stores the new text, which the repaint then reads through
            // TextOf.
            LRESULT result = DefWindowProc(hwnd, msg, wParam, lParam);
            InvalidateRect(hwnd, nullptr, FALSE);
            return result;
        }
        case WM_ENABLE: InvalidateRect(hwnd, nullptr, FALSE); return 0;
        case STM_SETICON: {
            // The previous icon is handed back to the sender, which can restore it or dispose of
            // it.
            HICON old = s->icon;
            s->icon = static_cast<HICON>(wParam);
            InvalidateRect(hwnd, nullptr, FALSE);
            return old;
        }
        case STM_GETICON: return s->icon;
        default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

}  // namespace

WindowProc StaticProc() {
    return StaticWindowProc;
}

}  // namespace platform::controls
