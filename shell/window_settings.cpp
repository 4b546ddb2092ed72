/*
 * Carries the main window's placement between the settings file, app.WindowSettings and screen
 * pixels. Reading fills the record, from which PlacementToWindowRect makes a pixel rectangle that
 * UsableWindowRect can judge; UseDefaultPlacement replaces one that fails. Capturing goes the
 * other way, from the live window into the record, and has to come before WriteWindowSettings for
 * the new place to be stored.
 */
#include "shell/window_settings.h"

#include "platform/window.h"
#include "shell/app_state.h"
#include "shell/arithmetic16.h"
#include "shell/settings_file.h"

namespace {

constexpr char SECTION[] = "kestrova";
constexpr int NUMBER_CAPACITY = 10;
// Serves both as the fallback for each number read and as the source of UseDefaultPlacement, so
// the two agree.
constexpr WindowSettingsRecord DEFAULTS{};
// The least a main window must measure to be worked with: its caption, menu bar, toolbar band
// and a few lines of the pane.
constexpr int USABLE_WIDTH = 160, USABLE_HEIGHT = 120;

}  // namespace

void ReadWindowSettings() {
    app.WindowSettings.left = ReadSettingNumber(SECTION, "left", DEFAULTS.left, NUMBER_CAPACITY);
    app.WindowSettings.top = ReadSettingNumber(SECTION, "top", DEFAULTS.top, NUMBER_CAPACITY);
    app.WindowSettings.right = ReadSettingNumber(SECTION, "right", DEFAULTS.right, NUMBER_CAPACITY);
    app.WindowSettings.bottom = ReadSettingNumber(SECTION, "bottom", DEFAULTS.bottom, NUMBER_CAPACITY);
    app.WindowSettings.history = ReadSettingNumber(SECTION, "history", DEFAULTS.history, NUMBER_CAPACITY);
}

void WriteWindowSettings() {
    WriteSettingNumber(SECTION, "left", app.WindowSettings.left);
    WriteSettingNumber(SECTION, "top", app.WindowSettings.top);
    WriteSettingNumber(SECTION, "right", app.WindowSettings.right);
    WriteSettingNumber(SECTION, "bottom", app.WindowSettings.bottom);
    WriteSettingNumber(SECTION, "history", app.WindowSettings.history);
}

// While trackPlacement is 0 the record keeps its earlier placement, and a later write stores that
// one again.
void CaptureWindowPlacement(HWND mainWindow) {
    if (app.trackPlacement == 0) return;
    RECT rect;
    GetWindowRect(mainWindow, &rect);
    WindowRectToPlacement(rect, app.baseX, app.baseY, &app.WindowSettings);
}

// In the record, right and bottom hold a width and a height, so they are added to the converted
// left and top. With baseX 8, left 10 and right 100 give 10 * 8 / 4 = 20 and 20 + 200 = 220
// pixels.
RECT PlacementToWindowRect(const WindowSettingsRecord& placement, short baseX, short baseY) {
    RECT rect;
    rect.left = Quotient16(Product16(placement.left, baseX), 4);
    rect.top = Quotient16(Product16(placement.top, baseY), 8);
    rect.right = rect.left + Quotient16(Product16(placement.right, baseX), 4);
    rect.bottom = rect.top + Quotient16(Product16(placement.bottom, baseY), 8);
    return rect;
}

// Exactly 160 by 120 passes. A rectangle that merely touches a screen edge (right 0) fails, while
// one with a single column showing (left -159, right 1) passes.
bool UsableWindowRect(const RECT& rect, int screenWidth, int screenHeight) {
    if (rect.right - rect.left < USABLE_WIDTH || rect.bottom - rect.top < USABLE_HEIGHT) return false;
    return rect.right > 0 && rect.bottom > 0 && rect.left < screenWidth && rect.top < screenHeight;
}

// Leaves history as it is, since only the placement is being replaced.
void UseDefaultPlacement() {
    app.WindowSettings.left = DEFAULTS.left;
    app.WindowSettings.top = DEFAULTS.top;
    app.WindowSettings.right = DEFAULTS.right;
    app.WindowSettings.bottom = DEFAULTS.bottom;
}

// Truncation can lose pixels on the way back: with baseX 8, a left of 21 is stored as 84 / 8 = 10,
// which converts to 20.
void WindowRectToPlacement(const RECT& rect, short baseX, short baseY, WindowSettingsRecord* placement) {
    placement->left = Quotient16(Product16(rect.left, 4), baseX);
    placement->top = Quotient16(Product16(rect.top, 8), baseY);
    placement->right = Quotient16(Product16(rect.right - rect.left, 4), baseX);
    placement->bottom = Quotient16(Product16(rect.bottom - rect.top, 8), baseY);
}
