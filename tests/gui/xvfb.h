// An Xvfb display started for one test program and stopped when it ends, and the desktop
// tools (xdotool, ImageMagick) run against it.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace guitest {

class Xvfb {
public:
    // Every tool the GUI tests need is installed.
    static bool ToolsInstalled();
    // Starts on a free display number (Xvfb picks it) with a black root window, and points
    // DISPLAY at it; display() is empty when it could not start.
    Xvfb(int width, int height);
    ~Xvfb();
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;

    const std::string& display() const { return display_; }
    // Ends the server now (as a logout or a crash would), under whatever still runs on it.
    void Stop();

private:
    pid_t pid_ = -1;
    std::string display_;
};

// Runs a command line of our own making through the shell; its standard output, trimmed.
std::string Shell(const std::string& command);
// The same, its output untouched.
std::string ShellBytes(const std::string& command);
// True once `condition` holds, looked at every 50 ms; false when timeoutMs passed first.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 5000);
// True once a window manager manages new windows, within the timeout. Announcing itself on the
// root window is not enough: openbox does that before its event loop runs, and a window mapped
// meanwhile may wait unmanaged until openbox hears of something else.
bool WaitForWindowManager(int timeoutMs);
// The id of the first window whose name is exactly `title`, waiting up to timeoutMs; 0 if none.
unsigned long WaitForWindow(const std::string& title, int timeoutMs);
// The window's id when its name is exactly `title` now; 0 otherwise.
unsigned long FindWindowNow(const std::string& title);
// How many windows are mapped on the display now, pop-up menus included: a menu that opens or
// closes shows as one more or one less.
int VisibleWindowCount();
// Presses the keys that open a menu (Alt and a menu's letter) and waits until the menu is on the
// screen, so that the next key reaches it; false when it does not come within the timeout.
bool OpenMenuByKeys(const std::string& keys, int timeoutMs = 5000);
// Where a window stands on the display and its size, as xdotool reports them.
struct Geometry {
    int x = 0, y = 0, width = 0, height = 0;
};
Geometry WindowGeometry(unsigned long window);
// True once the program has drawn the window, within the timeout: a window is mapped showing the
// root's black under it, and its centre changes with the first frame.
bool WaitUntilDrawn(unsigned long window, int timeoutMs = 5000);
// Sends the window what a window manager sends when its close button is pressed.
void AskToClose(unsigned long window);
// Red, green and blue of one pixel.
struct Rgb {
    int r = -1, g = -1, b = -1;
    bool operator==(const Rgb&) const = default;
};
// The root window as a screenshot of it shows it.
class Screenshot {
public:
    Screenshot();  // taken now; empty when it failed
    bool empty() const { return width_ == 0; }
    Rgb At(int x, int y) const;  // {-1, -1, -1} outside
private:
    int width_ = 0, height_ = 0;
    std::string pixels_;  // rows of red, green, blue bytes
};
Rgb ScreenPixel(int x, int y);
// Writes a screenshot of the root window, or of the part x, y, width × height of it.
bool SaveScreenshot(const std::string& path, int x = 0, int y = 0, int width = 0, int height = 0);
// With KESTROVA_SCREENSHOTS naming a directory, the part `g` of the screen goes there as `name`
// (the pictures of docs/screenshots are made so); nothing otherwise.
void SaveForDocs(const std::string& name, const Geometry& g);

// What the desktop's clipboard holds (as UTF-8), asked of its owner; empty when none answers.
std::string DesktopClipboard(int timeoutMs);
// The pointer's cursor as the display shows it now: the name of a themed one ("left_ptr",
// "xterm"; animated ones have none) and its pixels.
struct PointerCursor {
    std::string name;
    std::vector<unsigned long> pixels;
};
PointerCursor CurrentCursor();

}  // namespace guitest
