// Placeholders for what other areas of the platform deliver, so that the window manager links and
// runs before they land. Each is weak: the real definition replaces it, and each goes from this
// file as soon as its area is in the build.
#include "platform/controls.h"
#include "platform/gdi.h"

#define PLATFORM_FALLBACK __attribute__((weak))

// GDI (platform/gdi): until it lands, drawing does nothing.
PLATFORM_FALLBACK HDC GetDC(HWND) { return 0; }
PLATFORM_FALLBACK HDC GetWindowDC(HWND) { return 0; }
PLATFORM_FALLBACK int ReleaseDC(HWND, HDC) { return 1; }
PLATFORM_FALLBACK int FillRect(HDC, const RECT*, HBRUSH) { return 1; }
PLATFORM_FALLBACK BOOL InvertRect(HDC, const RECT*) { return TRUE; }
PLATFORM_FALLBACK HBRUSH GetSysColorBrush(int) { return 0; }
PLATFORM_FALLBACK HGDIOBJ GetStockObject(int) { return 0; }
PLATFORM_FALLBACK HGDIOBJ SelectObject(HDC, HGDIOBJ) { return 0; }
PLATFORM_FALLBACK int IntersectClipRect(HDC, int, int, int, int) { return 1; }
PLATFORM_FALLBACK int SetBkMode(HDC, int) { return OPAQUE; }
PLATFORM_FALLBACK COLORREF SetTextColor(HDC, COLORREF) { return 0; }
PLATFORM_FALLBACK COLORREF SetBkColor(HDC, COLORREF) { return 0; }
PLATFORM_FALLBACK int DrawText(HDC, LPCSTR, int, RECT*, UINT) { return 0; }
PLATFORM_FALLBACK BOOL Polygon(HDC, const POINT*, int) { return TRUE; }

// Controls (platform/controls): no predefined classes yet.
namespace platform {
PLATFORM_FALLBACK void RegisterControlClasses() {}
}  // namespace platform
