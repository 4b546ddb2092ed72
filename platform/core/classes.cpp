// Window classes: registered by name, matched without regard to case.
#include <memory>
#include <vector>

#include "platform/core/window_store.h"
#include "platform/strings.h"

namespace platform::wm {
namespace {

// Each class is held through a pointer, so its address stays the same when the vector grows or
// another class is erased. Pointers returned by FindClass rely on this.
std::vector<std::unique_ptr<WindowClass>>& Classes() {
    static std::vector<std::unique_ptr<WindowClass>> classes;
    return classes;
}

}  // namespace

WindowClass* FindClass(const char* name) {
    if (!name) return nullptr;
    for (auto& c : Classes())
        if (lstrcmpi(c->name.c_str(), name) == 0) return c.get();
    return nullptr;
}

}  // namespace platform::wm

using platform::wm::FindClass;
using platform::wm::WindowClass;

ATOM RegisterClass(const WNDCLASS* wc) {
    // A class needs a procedure and a textual name. Integer names and names already registered in
    // any case are refused with 0.
    if (!wc || !wc->lpszClassName || !wc->lpfnWndProc || IS_INTRESOURCE(wc->lpszClassName)) return 0;
    if (FindClass(wc->lpszClassName)) return 0;
    auto entry = std::make_unique<WindowClass>();
    entry->name = wc->lpszClassName;
    entry->info = *wc;
    if (wc->lpszMenuName && !IS_INTRESOURCE(wc->lpszMenuName)) {
        entry->menuName = wc->lpszMenuName;
        // The copied structure still points at the caller's strings. Both names are redirected to
        // the entry's own copies, so the caller may reuse its buffers. An integer menu name is
        // kept as it is.
        entry->info.lpszMenuName = entry->menuName.c_str();
    }
    entry->info.lpszClassName = entry->name.c_str();
    auto& classes = platform::wm::Classes();
    classes.push_back(std::move(entry));
    // The size is taken after the insertion, so the first class yields 0xC001.
    return static_cast<ATOM>(0xC000 + classes.size());
}

BOOL UnregisterClass(LPCSTR className, HINSTANCE) {
    auto& classes = platform::wm::Classes();
    for (auto it = classes.begin(); it != classes.end(); ++it) {
        if (lstrcmpi((*it)->name.c_str(), className) != 0) continue;
        // As on Win16, a class stays while windows of it exist.
        if (platform::wm::AnyWindowOfClass(it->get())) return FALSE;
        classes.erase(it);
        return TRUE;
    }
    return FALSE;
}

BOOL GetClassInfo(HINSTANCE, LPCSTR className, WNDCLASS* out) {
    const WindowClass* c = FindClass(className);
    if (!c) return FALSE;
    // The name pointers in the copy refer to the registered entry and last only until the class is
    // unregistered.
    if (out) *out = c->info;
    return TRUE;
}

int GetClassName(HWND hwnd, LPSTR buffer, int capacity) {
    platform::wm::Window* w = platform::wm::Find(hwnd);
    if (!w || !buffer || capacity <= 0) return 0;
    return static_cast<int>(
        platform::CopyText(buffer, static_cast<std::size_t>(capacity), w->windowClass->name));
}
