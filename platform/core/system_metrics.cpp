// System metrics and colours, sized as Windows 3.1 on a 96-dpi VGA screen with the system font
// at 8 × 16 dialog base units.
#include <array>

#include "platform/backend/backend.h"
#include "platform/core/painting.h"
#include "platform/window.h"

namespace {

// Indexed by the COLOR_ constants, so the entries must keep their order. The reference is to the
// one shared table, which SetSysColors changes for the rest of the run.
std::array<COLORREF, COLOR_BTNHIGHLIGHT + 1>& Colours() {
    static std::array<COLORREF, COLOR_BTNHIGHLIGHT + 1> colours = {
        RGB(192, 192, 192),  // COLOR_SCROLLBAR
        RGB(0, 128, 128),    // COLOR_BACKGROUND
        RGB(0, 0, 128),      // COLOR_ACTIVECAPTION
        RGB(255, 255, 255),  // COLOR_INACTIVECAPTION
        RGB(255, 255, 255),  // COLOR_MENU
        RGB(255, 255, 255),  // COLOR_WINDOW
        RGB(0, 0, 0),        // COLOR_WINDOWFRAME
        RGB(0, 0, 0),        // COLOR_MENUTEXT
        RGB(0, 0, 0),        // COLOR_WINDOWTEXT
        RGB(255, 255, 255),  // COLOR_CAPTIONTEXT
        RGB(192, 192, 192),  // COLOR_ACTIVEBORDER
        RGB(192, 192, 192),  // COLOR_INACTIVEBORDER
        RGB(255, 255, 232),  // COLOR_APPWORKSPACE
        RGB(0, 0, 128),      // COLOR_HIGHLIGHT
        RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
        RGB(192, 192, 192),  // COLOR_BTNFACE
        RGB(128, 128, 128),  // COLOR_BTNSHADOW
        RGB(128, 128, 128),  // COLOR_GRAYTEXT
        RGB(0, 0, 0),        // COLOR_BTNTEXT
        RGB(0, 0, 0),        // COLOR_INACTIVECAPTIONTEXT
        RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
    };
    return colours;
}

// EnumWindows callback. The window hears of the change before it is invalidated, so it can renew
// anything it made from the old colours before painting. TRUE keeps the enumeration going.
BOOL NotifyColourChange(HWND hwnd, LPARAM) {
    SendMessage(hwnd, WM_SYSCOLORCHANGE, 0, 0);
    platform::wm::InvalidateWholeWindow(hwnd);
    return TRUE;
}

}  // namespace

// Sizes are in pixels. The screen's size is asked of the backend on each call, the rest is fixed,
// and an unknown index gives 0.
int GetSystemMetrics(int index) {
    switch (index) {
        case SM_CXSCREEN:
        // A caption takes height but no width, so the full-screen width is the screen's own.
        case SM_CXFULLSCREEN: {
            int w = 0, h = 0;
            platform::backend::Current().ScreenSize(&w, &h);
            return w;
        }
        case SM_CYSCREEN: {
            int w = 0, h = 0;
            platform::backend::Current().ScreenSize(&w, &h);
            return h;
        }
        // The height left under a caption: a 480-pixel screen gives 480 - 20 = 460.
        case SM_CYFULLSCREEN: {
            int w = 0, h = 0;
            platform::backend::Current().ScreenSize(&w, &h);
            return h - GetSystemMetrics(SM_CYCAPTION);
        }
        case SM_CXVSCROLL:
        case SM_CYHSCROLL:
        case SM_CYVSCROLL:
        case SM_CXHSCROLL:
        case SM_CYVTHUMB:
        case SM_CXHTHUMB: return 17;
        case SM_CYCAPTION: return 20;
        case SM_CXBORDER:
        case SM_CYBORDER: return 1;
        case SM_CXDLGFRAME:
        case SM_CYDLGFRAME: return 4;
        case SM_CXFRAME:
        case SM_CYFRAME: return 4;
        case SM_CXICON:
        case SM_CYICON:
        case SM_CXCURSOR:
        case SM_CYCURSOR: return 32;
        case SM_CYMENU: return 18;
        case SM_MOUSEPRESENT: return 1;
        case SM_CXMIN: return 100;
        case SM_CYMIN: return 27;
        case SM_CXSIZE:
        case SM_CYSIZE: return 18;
        case SM_CXDOUBLECLK:
        case SM_CYDOUBLECLK: return 4;
        default: return 0;
    }
}

// Width in the low word, height in the high word. Dialog units are quarters of the one and eighths
// of the other, so 4 units across are 8 pixels and 8 units down are 16.
LONG GetDialogBaseUnits() {
    return MAKELONG(8, 16);
}

// An index outside the table gives 0, which is also the value of black.
COLORREF GetSysColor(int index) {
    if (index < 0 || index > COLOR_BTNHIGHLIGHT) return 0;
    return Colours()[static_cast<std::size_t>(index)];
}

// Both arrays must hold count entries; indices outside the table are skipped. All colours are
// stored before any window is told, so a handler that calls GetSysColor sees the complete new set.
void SetSysColors(int count, const int* indices, const COLORREF* colours) {
    for (int i = 0; i < count; ++i)
        if (indices[i] >= 0 && indices[i] <= COLOR_BTNHIGHLIGHT)
            Colours()[static_cast<std::size_t>(indices[i])] = colours[i];
    // Every top-level window hears of it, and everything is drawn again.
    EnumWindows(NotifyColourChange, 0);
}
