// The backend under the window manager: headless (in-memory screens) or sdl (real windows).
// Backends know nothing of controls; they see top-level windows, surfaces and input.
#pragma once

#include <cairo.h>

#include <string>

#include "platform/types.h"

namespace platform::backend {

struct InputEvent {
    enum class Kind {
        MouseMove,
        MouseDown,
        MouseUp,
        MouseWheel,
        KeyDown,
        KeyUp,
        Text,
        CloseRequest,
        FocusGained,
        FocusLost,
        Exposed,
        Moved,
        Resized,
        // The desktop minimized, maximized or restored the window (its buttons, keys or menu);
        // the new rectangle follows in Moved and Resized.
        Minimized,
        Maximized,
        Restored
    };
    Kind kind = Kind::MouseMove;
    HWND window = 0;  // the top-level window
    int x = 0,
        y = 0;  // mouse: in the window's surface (window-rect) coordinates; Moved/Resized: new position/size
    int button = 0;       // 1 left, 2 middle, 3 right
    int clicks = 1;       // 2 for a double click
    int wheel = 0;        // notches, positive away from the user
    UINT virtualKey = 0;  // Win16 virtual key of KeyDown/KeyUp
    bool shift = false, control = false, alt = false;
    char text[8] = {};  // Text: characters, NUL-terminated (UTF-8); KeyDown: the character
                        // the key types, when the backend knows it (else the US layout's)
};

class Backend {
public:
    virtual ~Backend() = default;
    virtual const char* Name() const = 0;
    // Device pixels per logical pixel (display_scale.h), fixed for the backend's life. Every
    // coordinate and size crossing this interface is logical; the surfaces handed to Present
    // hold Scale() × Scale() device pixels for each logical one.
    virtual int Scale() const { return 1; }
    virtual void ScreenSize(int* width, int* height) = 0;
    virtual void TopLevelCreated(HWND hwnd, const RECT& windowRect, const char* title, bool framed) = 0;
    virtual void TopLevelDestroyed(HWND hwnd) = 0;
    virtual void TopLevelShown(HWND hwnd, bool visible) = 0;
    virtual void TopLevelMoved(HWND hwnd, const RECT& windowRect) = 0;
    virtual void TopLevelTitle(HWND hwnd, const char* title) = 0;
    // Minimized to an icon, or back; the window rectangle follows in TopLevelMoved.
    virtual void TopLevelMinimized(HWND, bool) {}
    // True when the desktop decides where a maximized window goes and how large it is: the
    // platform then asks it to maximize and takes the rectangle it reports.
    virtual bool DesktopMaximizes(HWND) { return false; }
    virtual void TopLevelMaximized(HWND, bool) {}
    // Where the pointer is on the screen now, when the backend can ask the display; while a
    // window moves under the pointer, the events already queued count from its old place.
    virtual bool PointerOnScreen(POINT*) { return false; }
    virtual void TopLevelActivated(HWND hwnd) = 0;
    virtual void TopLevelEnabled(HWND hwnd, bool enabled) = 0;
    // The surface covers the whole window rect; a framed window's frame, caption and menu bar are
    // drawn into it by the platform (a real desktop may show its own caption instead).
    virtual void Present(HWND hwnd, cairo_surface_t* surface) = 0;
    virtual void SetCursor(int systemCursorId) = 0;  // IDC_ARROW, IDC_WAIT, … numbers
    virtual void SetClipboardText(const std::string& text) = 0;
    virtual std::string ClipboardText() = 0;
    virtual void Beep() = 0;
    virtual int EventFd() = 0;                      // polled by every wait; -1 for none
    virtual bool NextEvent(InputEvent* event) = 0;  // non-blocking
    virtual int MsUntilFrame() = 0;                 // presentation pending: ms until it is due; -1 none
    virtual void Flush() = 0;                       // presents what is due
    // False while a frame already drawn waits for its time; what is drawn now shows with it.
    virtual bool FrameDue() { return true; }
    // Everything handed to Present (and every title) is on the screen.
    virtual bool Presented() { return true; }
    // The display connection is gone (the server ended, the forwarding closed): from then on the
    // backend shows nothing, reads nothing and has no descriptor.
    virtual bool Lost() { return false; }
    // The loop saw EventFd in error or hang-up.
    virtual void EventFdFailed() {}
    // One round trip to the display server: a server that is going away hangs up instead of
    // answering, and Lost() then says so.
    virtual void AskServerToAnswer() {}
};

// The backend in use; the headless one until another is installed.
Backend& Current();
// Takes ownership.
void Install(Backend* backend);

Backend* CreateHeadless();
Backend* CreateSdl();  // null when no display can be opened

}  // namespace platform::backend
