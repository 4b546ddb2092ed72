// The window manager's tables: classes and windows by handle. Internal to platform/core.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/internal/window_surface.h"
#include "platform/window.h"

namespace platform::wm {

struct WindowClass {
    std::string name;
    WNDCLASS info;
    std::string menuName;  // lpszMenuName copied (text names); info.lpszMenuName points here or is an id
};

struct Window {
    HWND handle = 0;
    const WindowClass* windowClass = nullptr;
    WindowProc proc = nullptr;
    DWORD style = 0;
    HWND parent = 0;  // children only
    HWND owner = 0;   // top-level windows only
    WORD id = 0;
    HINSTANCE instance = 0;
    std::string text;
    RECT rect;    // children: in the parent's client coordinates; top-level windows: on the screen
    RECT client;  // the client area in window coordinates (relative to rect's top-left)
    bool visible = false;
    bool enabled = true;
    bool minimized = false;
    bool maximized = false;
    bool placed = false;  // its creation has reached the first WM_MOVE/WM_SIZE
    bool destroying = false;
    bool restoreMaximized = false;  // minimized from the maximized state
    RECT restoreRect;               // the normal rectangle while minimized or maximized
    std::vector<HWND> children;     // z-order, topmost first (creation order)
    std::intptr_t userData = 0;
    std::intptr_t messageResult = 0;  // DWL_MSGRESULT of windows whose class has no extra bytes for it
    std::vector<std::uint8_t> extra;  // cbWndExtra bytes
    // Painting state.
    bool invalid = false;
    bool erase = false;
    bool frameDirty = false;     // non-client area to be drawn
    bool titleChanged = false;   // the frame, for a new title only: drawn with the next display frame
    RECT update;                 // client coordinates
    gdi::WindowSurface surface;  // top-level windows
};

Window* Find(HWND hwnd);
WindowClass* FindClass(const char* name);
bool IsTopLevel(const Window& w);
bool IsDescendantOf(HWND hwnd, HWND ancestor);
HWND TopLevelOf(HWND hwnd);
// Top-level windows, front first.
std::vector<HWND>& TopLevels();
bool AnyWindowOfClass(const WindowClass* windowClass);
HWND NewWindowHandle(std::unique_ptr<Window> window);
void ForgetWindow(HWND hwnd);
// Windows that are shown with all their ancestors.
bool IsReallyVisible(HWND hwnd);
bool IsReallyEnabled(HWND hwnd);

}  // namespace platform::wm
