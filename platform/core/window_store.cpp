#include "platform/core/window_store.h"

#include <algorithm>

namespace platform::wm {
namespace {

std::vector<std::unique_ptr<Window>>& Windows() {
    // Slot 0 is "no window"; handles grow and are never handed out twice.
    static std::vector<std::unique_ptr<Window>> windows(1);
    return windows;
}

}  // namespace

Window* Find(HWND hwnd) {
    auto& windows = Windows();
    if (hwnd == 0 || hwnd >= windows.size()) return nullptr;
    return windows[hwnd].get();
}

bool IsTopLevel(const Window& w) {
    return (w.style & WS_CHILD) == 0 || w.parent == 0;
}

bool IsDescendantOf(HWND hwnd, HWND ancestor) {
    for (Window* w = Find(hwnd); w && w->parent; w = Find(w->parent))
        if (w->parent == ancestor) return true;
    return false;
}

HWND TopLevelOf(HWND hwnd) {
    Window* w = Find(hwnd);
    while (w && w->parent) w = Find(w->parent);
    return w ? w->handle : 0;
}

std::vector<HWND>& TopLevels() {
    static std::vector<HWND> topLevels;
    return topLevels;
}

bool AnyWindowOfClass(const WindowClass* windowClass) {
    for (auto& w : Windows())
        if (w && w->windowClass == windowClass) return true;
    return false;
}

HWND NewWindowHandle(std::unique_ptr<Window> window) {
    auto& windows = Windows();
    // 0xFFFF is the desktop. Once every number has been handed out, those of windows long gone are
    // taken again, oldest first, so that a program that runs for days still gets windows.
    if (windows.size() < 0xFFFF) {
        HWND handle = static_cast<HWND>(windows.size());
        window->handle = handle;
        windows.push_back(std::move(window));
        return handle;
    }
    static std::size_t reuse = 0;
    for (std::size_t tried = 0; tried < windows.size() - 1; ++tried) {
        reuse = reuse % (windows.size() - 1) + 1;
        if (windows[reuse]) continue;
        window->handle = static_cast<HWND>(reuse);
        windows[reuse] = std::move(window);
        return static_cast<HWND>(reuse);
    }
    return 0;
}

void ForgetWindow(HWND hwnd) {
    auto& windows = Windows();
    if (hwnd < windows.size()) windows[hwnd].reset();
    auto& tops = TopLevels();
    tops.erase(std::remove(tops.begin(), tops.end(), hwnd), tops.end());
}

bool IsReallyVisible(HWND hwnd) {
    for (Window* w = Find(hwnd); w; w = Find(w->parent)) {
        if (!w->visible) return false;
        if (!w->parent) return true;
    }
    return false;
}

bool IsReallyEnabled(HWND hwnd) {
    for (Window* w = Find(hwnd); w; w = Find(w->parent)) {
        if (!w->enabled) return false;
        if (!w->parent) return true;
    }
    return false;
}

}  // namespace platform::wm
