// The headless backend: a 1024 × 768 screen in memory. Surfaces stay with the window manager
// (snapshots read them there); the clipboard is a string; there is no input of its own.
#include "platform/backend/headless/headless.h"

#include <cstdlib>
#include <string>

#include "platform/backend/backend.h"
#include "platform/backend/display_scale.h"

namespace platform::backend {
namespace {

int beeps = 0;

class Headless final : public Backend {
public:
    // No display to ask: only KESTROVA_SCALE changes the scale (snapshots at 2 for tests).
    Headless() : scale_(ScaleFor(ScaleSources{.kestrovaScale = std::getenv("KESTROVA_SCALE")})) {}
    const char* Name() const override { return "headless"; }
    int Scale() const override { return scale_; }
    void ScreenSize(int* width, int* height) override {
        *width = 1024;
        *height = 768;
    }
    void TopLevelCreated(HWND, const RECT&, const char*, bool) override {}
    void TopLevelDestroyed(HWND) override {}
    void TopLevelShown(HWND, bool) override {}
    void TopLevelMoved(HWND, const RECT&) override {}
    void TopLevelTitle(HWND, const char*) override {}
    void TopLevelMinimized(HWND, bool) override {}
    void TopLevelActivated(HWND) override {}
    void TopLevelEnabled(HWND, bool) override {}
    void Present(HWND, cairo_surface_t*) override {}
    void SetCursor(int) override {}
    void SetClipboardText(const std::string& text) override { clipboard_ = text; }
    std::string ClipboardText() override { return clipboard_; }
    void Beep() override { ++beeps; }
    int EventFd() override { return -1; }
    bool NextEvent(InputEvent*) override { return false; }
    int MsUntilFrame() override { return -1; }
    void Flush() override {}

private:
    int scale_;
    std::string clipboard_;
};

}  // namespace

Backend* CreateHeadless() {
    return new Headless();
}

namespace headless {
int BeepCount() {
    return beeps;
}
}  // namespace headless

}  // namespace platform::backend
