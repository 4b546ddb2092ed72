// The sdl backend as the platform starts it: the desktop's frame worked out from the window
// manager's own geometry.
#include "platform/backend/backend.h"
#include "platform/backend/sdl/sdl_backend.h"
#include "platform/backend/sdl/sdl_library.h"
#include "platform/gdi/icon_renderings.h"
#include "platform/internal/menu_bar.h"
#include "platform/menu.h"
#include "platform/resources.h"
#include "platform/window.h"

namespace platform::backend {
namespace {

// A framed window shows its menu bar and client area; the desktop draws frame and caption around them.
DesktopFrame FrameFromWindowManager(HWND hwnd, const RECT& windowRect, bool framed) {
    DesktopFrame frame;
    DWORD style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
    frame.resizable = (style & WS_THICKFRAME) != 0;
    frame.owner = GetWindow(hwnd, GW_OWNER);
    frame.shown = RECT{0, 0, windowRect.right - windowRect.left, windowRect.bottom - windowRect.top};
    if (!framed || IsIconic(hwnd)) return frame;
    RECT client;
    POINT origin;
    if (!GetClientRect(hwnd, &client) || !ClientToScreen(hwnd, &origin)) return frame;
    int left = origin.x - windowRect.left, top = origin.y - windowRect.top;
    HMENU menu = GetMenu(hwnd);
    int menuHeight = menu ? platform::menubar::Height(hwnd, menu, client.right) : 0;
    frame.shown = RECT{left, top - menuHeight, left + client.right, top + client.bottom};
    return frame;
}

// The program's icon (its first icon resource) at its own size and at the sizes a desktop shows
// in task lists and switchers, as _NET_WM_ICON items.
const std::vector<unsigned long>* ProgramIconProperty() {
    static std::vector<unsigned long> property;
    const auto& icons = platform::ProgramResources().icons;
    if (icons.empty() || !icons.front().second.argb) return nullptr;
    const IconImage& icon = icons.front().second;
    property.clear();
    for (int size : {icon.width, 2 * icon.width, 4 * icon.width}) {
        property.push_back(static_cast<unsigned long>(size));
        property.push_back(static_cast<unsigned long>(size));
        for (std::uint32_t pixel : platform::icons::AtSize(icon, size)) property.push_back(pixel);
    }
    return &property;
}

}  // namespace

Backend* CreateSdl() {
    if (!OpenSdlLibrary()) return nullptr;
    return SdlBackend::Open(FrameFromWindowManager, ProgramIconProperty()).release();
}

}  // namespace platform::backend
