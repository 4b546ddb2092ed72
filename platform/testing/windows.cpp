// Finding the windows that driver commands act on.
#include <vector>

#include "platform/dialog.h"
#include "platform/testing/driver.h"
#include "platform/window.h"

namespace platform::driver {
namespace {

BOOL CollectWindow(HWND hwnd, LPARAM lParam) {
    reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(hwnd);
    return TRUE;
}

std::vector<HWND> TopLevels() {
    std::vector<HWND> windows;
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

}  // namespace

// The buffer has room for the terminator, and the text is then cut to the count actually copied. A
// failed call yields an empty string.
std::string TextOf(HWND hwnd) {
    int length = GetWindowTextLength(hwnd);
    std::string text(static_cast<std::size_t>(length > 0 ? length : 0) + 1, '\0');
    int got = GetWindowText(hwnd, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(got > 0 ? got : 0));
    return text;
}

// Falls back to the first visible window in enumeration order when the active one is missing or
// hidden.
HWND ActiveTopLevel() {
    if (HWND active = GetActiveWindow(); active && IsWindowVisible(active)) return active;
    for (HWND hwnd : TopLevels())
        if (IsWindowVisible(hwnd)) return hwnd;
    return 0;
}

// Picks the lowest handle among unowned top-level windows, hidden ones included, so the answer
// does not depend on their stacking order.
HWND MainWindow() {
    HWND first = 0;
    for (HWND hwnd : TopLevels())
        if (!GetWindow(hwnd, GW_OWNER) && (!first || hwnd < first)) first = hwnd;
    return first;
}

HWND FindTopLevel(std::string_view caption) {
    for (HWND hwnd : TopLevels())
        if (IsWindowVisible(hwnd) && TextOf(hwnd) == caption) return hwnd;
    return 0;
}

HWND FindControl(int id) {
    HWND top = ActiveTopLevel();
    if (!top) return 0;
    // Direct children win; deeper descendants, such as controls in a nested dialog, are searched
    // only when none matches.
    if (HWND direct = GetDlgItem(top, id)) return direct;
    std::vector<HWND> all;
    EnumChildWindows(top, CollectWindow, reinterpret_cast<LPARAM>(&all));
    // Ids are compared as 16-bit values, so -1 and 65535 match.
    for (HWND hwnd : all)
        if (static_cast<WORD>(GetDlgCtrlID(hwnd)) == static_cast<WORD>(id)) return hwnd;
    return 0;
}

}  // namespace platform::driver
