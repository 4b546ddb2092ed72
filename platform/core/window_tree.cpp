// Relations between windows: parents, owners, siblings, enumeration and look-up.
#include <algorithm>

#include "platform/core/painting.h"
#include "platform/core/window_store.h"
#include "platform/strings.h"

using platform::wm::Find;
using platform::wm::Window;

namespace {

// Cannot clash with a real window: NewWindowHandle stops growing the table at 0xFFFF slots, so the
// highest handle is 0xFFFE.
constexpr HWND kDesktop = 0xFFFF;

// Points at the live list, not a copy: do not hold it across calls that create, destroy or move
// windows. Null when the parent is no longer found.
const std::vector<HWND>* SiblingsOf(const Window& w) {
    if (!w.parent) return &platform::wm::TopLevels();
    const Window* parent = Find(w.parent);
    return parent ? &parent->children : nullptr;
}

// Walks depth first, a child before its own children. False means that proc asked to stop, and it
// is passed up through the levels of recursion; an unknown parent counts as a finished walk.
bool EnumDescendants(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
    Window* w = Find(parent);
    if (!w) return true;
    // A copy, because proc may create or destroy windows and so change the list during the loop.
    // The Find below skips those destroyed meanwhile.
    std::vector<HWND> children = w->children;
    for (HWND child : children) {
        if (!Find(child)) continue;
        if (!proc(child, lParam)) return false;
        if (!EnumDescendants(child, proc, lParam)) return false;
    }
    return true;
}

}  // namespace

HWND GetDesktopWindow() {
    return kDesktop;
}

BOOL IsWindow(HWND hwnd) {
    return hwnd == kDesktop || Find(hwnd) ? TRUE : FALSE;
}

BOOL IsChild(HWND parent, HWND hwnd) {
    return platform::wm::IsDescendantOf(hwnd, parent) ? TRUE : FALSE;
}

HWND GetParent(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w) return 0;
    return w->parent ? w->parent : w->owner;
}

HWND SetParent(HWND child, HWND newParent) {
    Window* w = Find(child);
    Window* p = Find(newParent);
    // Refuses top-level windows and a new parent inside the child's own subtree. Such a cycle
    // would keep loops that climb the parents, such as TopLevelOf, from ending.
    if (!w || !w->parent || !p || child == newParent || platform::wm::IsDescendantOf(newParent, child))
        return 0;
    HWND old = w->parent;
    // The rectangle is in the old parent's client coordinates. It is not converted, so a child at
    // (10, 10) lands at (10, 10) in the new parent.
    platform::wm::InvalidateParentArea(old, w->rect);
    if (Window* o = Find(old))
        o->children.erase(std::remove(o->children.begin(), o->children.end(), child), o->children.end());
    w->parent = newParent;
    // Lists run topmost first, so the child arrives at the bottom of its new siblings.
    p->children.push_back(child);
    platform::wm::InvalidateWholeWindow(child);
    return old;
}

HWND GetWindow(HWND hwnd, UINT relation) {
    Window* w = Find(hwnd);
    if (!w) return 0;
    if (relation == GW_CHILD) return w->children.empty() ? 0 : w->children.front();
    if (relation == GW_OWNER) return w->owner;
    const std::vector<HWND>* siblings = SiblingsOf(*w);
    if (!siblings || siblings->empty()) return 0;
    auto at = std::find(siblings->begin(), siblings->end(), hwnd);
    switch (relation) {
        case GW_HWNDFIRST: return siblings->front();
        case GW_HWNDLAST: return siblings->back();
        // The end test comes first, because at + 1 is not valid when the window is not in the
        // list.
        case GW_HWNDNEXT: return (at == siblings->end() || at + 1 == siblings->end()) ? 0 : *(at + 1);
        case GW_HWNDPREV: return (at == siblings->end() || at == siblings->begin()) ? 0 : *(at - 1);
        default: return 0;
    }
}

HWND GetTopWindow(HWND hwnd) {
    if (hwnd == 0 || hwnd == kDesktop)
        return platform::wm::TopLevels().empty() ? 0 : platform::wm::TopLevels().front();
    return GetWindow(hwnd, GW_CHILD);
}

HWND FindWindow(LPCSTR className, LPCSTR windowName) {
    for (HWND top : platform::wm::TopLevels()) {
        Window* w = Find(top);
        if (!w) continue;
        // The class name is compared without regard to case and the title exactly; a null argument
        // matches anything. The frontmost match wins.
        if (className && lstrcmpi(w->windowClass->name.c_str(), className) != 0) continue;
        if (windowName && w->text != windowName) continue;
        return top;
    }
    return 0;
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam) {
    // Copied for the same reason as in EnumDescendants: proc may change the list.
    std::vector<HWND> tops = platform::wm::TopLevels();
    for (HWND top : tops)
        if (Find(top) && !proc(top, lParam)) return FALSE;
    return TRUE;
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
    return EnumDescendants(parent, proc, lParam) ? TRUE : FALSE;
}
