/*
 * Centres a dialog over its owner's rectangle, or over the screen when the owner is absent,
 * minimized or has no readable rectangle.
 */
#include "platform/commdlg/placement.h"

#include <algorithm>

#include "platform/window.h"

namespace platform::commdlg {

void CentreOverOwner(HWND dialog, HWND owner) {
    RECT box, area;
    GetWindowRect(dialog, &box);
    if (!owner || !GetWindowRect(owner, &area) || IsIconic(owner))
        SetRect(&area, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    int width = box.right - box.left;
    int height = box.bottom - box.top;
    int x = (area.left + area.right - width) / 2;
    int y = (area.top + area.bottom - height) / 2;
    // On a 1024-pixel screen a 300-pixel dialog goes no further right than 724. The outer max wins
    // for a dialog larger than the screen, so its top left corner stays visible.
    x = std::max(0, std::min(x, GetSystemMetrics(SM_CXSCREEN) - width));
    y = std::max(0, std::min(y, GetSystemMetrics(SM_CYSCREEN) - height));
    MoveWindow(dialog, x, y, width, height, FALSE);
}

}  // namespace platform::commdlg
