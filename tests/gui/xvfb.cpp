/*
 * Starts a private X server, asks it for its display number over a pipe and puts that in DISPLAY,
 * so an Xvfb must be built before the rest is used. What follows keeps no connection between
 * calls: it either runs a desktop tool through the shell and parses its output, or opens an Xlib
 * connection of its own and closes it again. Waiting is polling through WaitUntil, and failures
 * come back as empty, zero or false values for the test to judge.
 */
#include "tests/gui/xvfb.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sstream>
#include <string_view>
#include <thread>

// Last: Xlib's macros would clash with what follows it.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

namespace guitest {
namespace {

bool OnPath(const char* tool) {
    return Shell(std::string("command -v ") + tool + " >/dev/null && echo yes") == "yes";
}

}  // namespace

bool Xvfb::ToolsInstalled() {
    return OnPath("Xvfb") && OnPath("xdotool") && OnPath("import");
}

Xvfb::Xvfb(int width, int height) {
    int ready[2];
    if (pipe(ready) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
        close(ready[0]);
        int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        // The pipe's write end stays open across exec, so the server can be told its descriptor
        // number.
        std::string fd = std::to_string(ready[1]);
        std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-br", "-nolisten",
               "tcp", "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    // With the parent's copy closed, a server that dies early gives end of file at once instead of
    // letting poll run out its 10 seconds.
    close(ready[1]);
    // Xvfb writes the display number it chose once it accepts connections.
    std::string number;
    // The 10 seconds apply to each byte, not to the whole number. Reading "99\n" leaves "99", and
    // display_ becomes ":99".
    pollfd p{ready[0], POLLIN, 0};
    while (pid_ > 0 && poll(&p, 1, 10000) == 1) {
        char c;
        if (read(ready[0], &c, 1) != 1 || c == '\n') break;
        number += c;
    }
    close(ready[0]);
    // DISPLAY stays as it was here, but pid_ is kept so that Stop still ends and reaps the child.
    if (number.empty()) return;
    display_ = ":" + number;
    setenv("DISPLAY", display_.c_str(), 1);
}

Xvfb::~Xvfb() {
    Stop();
}

void Xvfb::Stop() {
    // Makes a second call harmless, as when the destructor follows an explicit Stop; kill with -1
    // would signal every process we may signal.
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

// Collects by length, not as a C string, so the zero bytes of an image survive.
std::string ShellBytes(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[65536];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
    return out;
}

std::string Shell(const std::string& command) {
    std::string out = ShellBytes(command);
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

// Reads xdotool's NAME=value lines. With no such lines the result is all zeros, which
// WaitUntilDrawn takes as not drawn yet.
Geometry WindowGeometry(unsigned long window) {
    std::istringstream shell(Shell("xdotool getwindowgeometry --shell " + std::to_string(window)));
    Geometry g;
    for (std::string line; std::getline(shell, line);) {
        std::size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        int value = std::stoi(line.substr(eq + 1));
        std::string name = line.substr(0, eq);
        if (name == "X") g.x = value;
        if (name == "Y") g.y = value;
        if (name == "WIDTH") g.width = value;
        if (name == "HEIGHT") g.height = value;
    }
    return g;
}

// Builds an anchored pattern, so the title "a.b" is searched as ^a\.b$ and matches neither "axb"
// nor "a.b.c".
unsigned long FindWindowNow(const std::string& title) {
    // xdotool matches names with a regular expression: every other character stands for itself.
    std::string pattern = "^";
    for (char c : title) {
        // The pattern stands in single quotes on the command line: this closes them, adds an
        // escaped quote and opens them again.
        if (c == '\'') {
            pattern += "'\\''";
            continue;
        }
        if (std::string_view("\\.()[]{}*+?^$|").find(c) != std::string_view::npos) pattern += '\\';
        pattern += c;
    }
    std::string ids = Shell("xdotool search --name '" + pattern + "$' 2>/dev/null");
    return ids.empty() ? 0 : std::stoul(ids.substr(0, ids.find('\n')));
}

int VisibleWindowCount() {
    return std::stoi(Shell("xdotool search --onlyvisible --name '' 2>/dev/null | wc -l"));
}

bool OpenMenuByKeys(const std::string& keys, int timeoutMs) {
    // Counted before the keys go out; a menu already open by then would be part of the count and
    // never show as one more.
    int before = VisibleWindowCount();
    Shell("xdotool key " + keys);
    return WaitUntil([before] { return VisibleWindowCount() > before; }, timeoutMs);
}

// The condition is tested before the clock, so a timeout of 0 still gives one look. A slow
// condition can overrun the deadline, since it is never interrupted.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

bool WaitForWindowManager(int timeoutMs) {
    auto start = std::chrono::steady_clock::now();
    if (!WaitUntil(
            [] {
                return Shell("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") != std::string::npos;
            },
            timeoutMs))
        return false;
    // Both stages share one timeout: of 15000 ms, 4000 spent on the announcement leave 11000 for
    // the probe window.
    auto spent =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    // A window of ours, managed and mapped: the event loop runs. Each new map request wakes a
    // window manager that sits on requests it has already read.
    Window probe = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);
    bool managed = WaitUntil(
        [&] {
            XWindowAttributes attributes;
            // IsViewable needs all ancestors mapped too, including a frame the window manager puts
            // around the probe. Without a window manager the server would map the probe itself,
            // hence the first stage.
            if (XGetWindowAttributes(display, probe, &attributes) && attributes.map_state == IsViewable)
                return true;
            XMapWindow(display, probe);
            XSync(display, False);
            return false;
        },
        std::max(0, timeoutMs - static_cast<int>(spent.count())));
    XDestroyWindow(display, probe);
    XCloseDisplay(display);
    return managed;
}

unsigned long WaitForWindow(const std::string& title, int timeoutMs) {
    unsigned long id = 0;
    WaitUntil([&] { return (id = FindWindowNow(title)) != 0; }, timeoutMs);
    return id;
}

bool WaitUntilDrawn(unsigned long window, int timeoutMs) {
    return WaitUntil(
        [window] {
            Geometry g = WindowGeometry(window);
            return g.width > 0 && ScreenPixel(g.x + g.width / 2, g.y + g.height / 2) != Rgb{0, 0, 0};
        },
        timeoutMs);
}

// Sends WM_DELETE_WINDOW and returns without waiting for the program to react; closing the
// connection flushes the event.
void AskToClose(unsigned long window) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers to the client that created the window, whatever
    // events it selected.
    XSendEvent(display, window, False, NoEventMask, &e);
    XCloseDisplay(display);
}

Screenshot::Screenshot() {
    std::string ppm = ShellBytes("import -window root -depth 8 ppm:- 2>/dev/null");
    // "P6\n<width> <height>\n255\n" then the pixels.
    int width = 0, height = 0, maximum = 0, headerLength = 0;
    // %n is not counted in sscanf's result, so a full header gives 3.
    if (std::sscanf(ppm.c_str(), "P6 %d %d %d%n", &width, &height, &maximum, &headerLength) != 3 ||
        maximum != 255)
        return;
    // One whitespace byte follows the maximum: "P6\n1024 768\n255\n" has headerLength 15, and the
    // pixels start at 16.
    std::size_t start = static_cast<std::size_t>(headerLength) + 1;
    std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3;
    // The members are set only after this check, so a cut-off image leaves the screenshot empty.
    if (ppm.size() < start + size) return;
    pixels_ = ppm.substr(start, size);
    width_ = width;
    height_ = height;
}

Rgb Screenshot::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Rgb{};
    std::size_t at =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 3;
    // Through unsigned char, because where char is signed a grey of 192 would read as -64.
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(pixels_[at + i]); };
    return Rgb{byte(0), byte(1), byte(2)};
}

// Captures the whole screen for each call; to compare several points of one moment, keep a
// Screenshot and use At.
Rgb ScreenPixel(int x, int y) {
    return Screenshot().At(x, y);
}

bool SaveScreenshot(const std::string& path, int x, int y, int width, int height) {
    std::string crop;
    // A size of 560 by 350 at 40, 40 gives "560x350+40+40"; +repage drops the offset from the
    // saved picture.
    if (width > 0 && height > 0)
        crop = " -crop " + std::to_string(width) + "x" + std::to_string(height) + "+" + std::to_string(x) +
               "+" + std::to_string(y) + " +repage";
    return Shell("import -window root" + crop + " '" + path + "' 2>/dev/null && echo ok") == "ok";
}

void SaveForDocs(const std::string& name, const Geometry& g) {
    const char* dir = std::getenv("KESTROVA_SCREENSHOTS");
    if (dir && *dir) SaveScreenshot(std::string(dir) + "/" + name, g.x, g.y, g.width, g.height);
}

std::string DesktopClipboard(int timeoutMs) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return "";
    // The selection's owner answers by writing a property on a window of the asker, so one is
    // needed even though it is never mapped.
    Window asker = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom into = XInternAtom(display, "GUITEST_CLIPBOARD", False);
    XConvertSelection(display, clipboard, utf8, into, asker, CurrentTime);
    XFlush(display);
    std::string text;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    bool answered = false;
    while (!answered && std::chrono::steady_clock::now() < deadline) {
        // XNextEvent blocks on an empty queue, so it is called only when an event is waiting;
        // otherwise the deadline would not hold.
        if (!XPending(display)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        XEvent e;
        XNextEvent(display, &e);
        if (e.type != SelectionNotify) continue;
        answered = true;
        // None means that there is no owner or that it cannot supply UTF-8.
        if (e.xselection.property == None) break;
        Atom type;
        int format;
        unsigned long count, after;
        unsigned char* data = nullptr;
        // The length is in 32-bit units, so 1 << 24 allows 64 MB; True deletes the property once
        // it is read whole.
        if (XGetWindowProperty(display, asker, into, 0, 1 << 24, True, AnyPropertyType, &type, &format,
                               &count, &after, &data) == Success &&
            data) {
            text.assign(reinterpret_cast<char*>(data), count);
            XFree(data);
        }
    }
    XDestroyWindow(display, asker);
    XCloseDisplay(display);
    return text;
}

PointerCursor CurrentCursor() {
    PointerCursor shape;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return shape;
    if (XFixesCursorImage* image = XFixesGetCursorImage(display)) {
        shape.name = image->name ? image->name : "";
        // Xfixes gives one unsigned long per pixel, whatever the size of a long. Name and pixels
        // are copied because XFree releases the whole image.
        shape.pixels.assign(image->pixels, image->pixels + image->width * image->height);
        XFree(image);
    }
    XCloseDisplay(display);
    return shape;
}

}  // namespace guitest
