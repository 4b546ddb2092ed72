#include "shell/window_settings.h"

#include "platform/window.h"
#include "shell/app_state.h"
#include "shell/arithmetic16.h"
#include "shell/settings_file.h"

namespace {

constexpr char SECTION[] = "kestrova";
constexpr int NUMBER_CAPACITY = 10;

}  // namespace

void ReadWindowSettings() {
    app.WindowSettings.left = ReadSettingNumber(SECTION, "left", 20, NUMBER_CAPACITY);
    app.WindowSettings.top = ReadSettingNumber(SECTION, "top", 20, NUMBER_CAPACITY);
    app.WindowSettings.right = ReadSettingNumber(SECTION, "right", 280, NUMBER_CAPACITY);
    app.WindowSettings.bottom = ReadSettingNumber(SECTION, "bottom", 175, NUMBER_CAPACITY);
    app.WindowSettings.history = ReadSettingNumber(SECTION, "history", 1, NUMBER_CAPACITY);
}

void WriteWindowSettings() {
    WriteSettingNumber(SECTION, "left", app.WindowSettings.left);
    WriteSettingNumber(SECTION, "top", app.WindowSettings.top);
    WriteSettingNumber(SECTION, "right", app.WindowSettings.right);
    WriteSettingNumber(SECTION, "bottom", app.WindowSettings.bottom);
    WriteSettingNumber(SECTION, "history", app.WindowSettings.history);
}

void CaptureWindowPlacement(HWND mainWindow) {
    if (app.trackPlacement == 0) return;
    RECT rect;
    GetWindowRect(mainWindow, &rect);
    WindowRectToPlacement(rect, app.baseX, app.baseY, &app.WindowSettings);
}

RECT PlacementToWindowRect(const WindowSettingsRecord& placement, short baseX, short baseY) {
    RECT rect;
    rect.left = Quotient16(Product16(placement.left, baseX), 4);
    rect.top = Quotient16(Product16(placement.top, baseY), 8);
    rect.right = rect.left + Quotient16(Product16(placement.right, baseX), 4);
    rect.bottom = rect.top + Quotient16(Product16(placement.bottom, baseY), 8);
    return rect;
}

void WindowRectToPlacement(const RECT& rect, short baseX, short baseY, WindowSettingsRecord* placement) {
    placement->left = Quotient16(Product16(rect.left, 4), baseX);
    placement->top = Quotient16(Product16(rect.top, 8), baseY);
    placement->right = Quotient16(Product16(rect.right - rect.left, 4), baseX);
    placement->bottom = Quotient16(Product16(rect.bottom - rect.top, 8), baseY);
}
