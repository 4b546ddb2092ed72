// What SDL does not tell of the display server. Internal to platform/sdl.
#pragma once

#include <SDL.h>
#include <setjmp.h>

#include <string>
#include <vector>

namespace platform::backend {

struct DisplayFacts {
    // SDL has no descriptor of its own, but under X11 and Wayland its events arrive on the
    // display connection: polling that lets an idle program sleep. -1 for other video drivers.
    int eventFd = -1;
    // An X server without a window manager puts no frame or caption around windows.
    bool desktopDrawsFrames = true;
    void* x11Display = nullptr;  // SDL's connection, when the video driver is X11
};
DisplayFacts ProbeDisplay();

// The X server's resources (its RESOURCE_MANAGER text, as the connection read it when it
// opened); empty for other video drivers.
std::string X11Resources(void* x11Display);

// Events that Xlib has already read off the X11 connection (while waiting for a reply to some
// request, SDL's own included): poll() no longer sees them. No system call.
bool X11EventsQueued(void* x11Display);
// Waits until the server has answered everything sent so far (XSync); call it inside TalkToDisplay.
void X11Sync(void* x11Display);

// The X11 window of an SDL window; 0 for other video drivers.
unsigned long X11WindowOf(SDL_Window* window);

// The core pointer motion an SDL_SYSWMEVENT carries: the X11 window it went to and where the
// pointer is on the screen, in device pixels. False for other events.
struct X11PointerMotion {
    unsigned long window = 0;
    int screenX = 0, screenY = 0;
};
bool PointerMotionOf(const SDL_SysWMmsg& message, X11PointerMotion* motion);

// Shows or hides a window without SDL's help. Without a window manager SDL gives the keyboard
// focus to every window it shows, and a drop-down must not take it from the window it belongs
// to. False when the video driver is not X11: then SDL_ShowWindow and SDL_HideWindow do.
bool MapWithoutFocus(SDL_Window* window, bool visible);

// Xlib meets a broken connection inside whatever call reads or writes it, and its own handling
// ends the process from there (running static destructors that wait on the dead server for
// ever). Taken over, the connection is only marked lost; nothing of SDL's video may be called
// after that. ProbeDisplay takes it over for SDL's connection.
bool X11ConnectionLost();
// Where a broken connection leaves the call in progress; returns the one before.
sigjmp_buf* EnterDisplayCall(sigjmp_buf* escape);

// Runs `call`, which talks to the display through SDL. Should the connection break inside it,
// the call is left at once: SDL and Xlib would go on with answers a dead server never gave (or
// wait for them for ever). False then. `call` must own nothing that needs destroying.
template <class Call>
bool TalkToDisplay(Call&& call) {
    if (X11ConnectionLost()) return false;
    sigjmp_buf escape;
    sigjmp_buf* outer = EnterDisplayCall(nullptr);
    // Only SDL's and Xlib's C frames, and the call's, lie between here and the handler.
    if (sigsetjmp(escape, 0) != 0) {
        EnterDisplayCall(outer);
        return false;
    }
    EnterDisplayCall(&escape);
    call();
    EnterDisplayCall(outer);
    return !X11ConnectionLost();
}

// A dialog offers the desktop no minimize (and no maximize): only moving, closing and, when it
// has a sizing border, sizing. X11 only; elsewhere nothing happens.
void OfferDialogActions(SDL_Window* window, bool resizable);

// Sets _NET_WM_ICON: `data` is the property's items, for each image its width, its height and
// its pixels as 0xAARRGGBB. X11 only.
void SetIconProperty(SDL_Window* window, const std::vector<unsigned long>& data);
}  // namespace platform::backend
