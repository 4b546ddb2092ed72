// An Xvfb display started for one test program and stopped when it ends, and the desktop
// tools (xdotool, ImageMagick) run against it.
#pragma once

#include <sys/types.h>

#include <string>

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

private:
    pid_t pid_ = -1;
    std::string display_;
};

// Runs a command line of our own making through the shell; its standard output, trimmed.
std::string Shell(const std::string& command);
// The id of the first window whose name is exactly `title`, waiting up to timeoutMs; 0 if none.
unsigned long WaitForWindow(const std::string& title, int timeoutMs);
// The window's id when its name is exactly `title` now; 0 otherwise.
unsigned long FindWindowNow(const std::string& title);
// Red, green and blue of one pixel of the root window, as a screenshot of it shows it.
struct Rgb {
    int r = -1, g = -1, b = -1;
    bool operator==(const Rgb&) const = default;
};
Rgb ScreenPixel(int x, int y);
// Writes a screenshot of the root window, or of the part x, y, width × height of it.
bool SaveScreenshot(const std::string& path, int x = 0, int y = 0, int width = 0, int height = 0);

}  // namespace guitest
