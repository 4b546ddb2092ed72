// What SDL does not tell of the display server. Internal to platform/sdl.
#pragma once

#include <SDL.h>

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

// Events that Xlib has already read off the X11 connection (while waiting for a reply to some
// request, SDL's own included): poll() no longer sees them. No system call.
bool X11EventsQueued(void* x11Display);

// Shows or hides a window without SDL's help. Without a window manager SDL gives the keyboard
// focus to every window it shows, and a drop-down must not take it from the window it belongs
// to. False when the video driver is not X11: then SDL_ShowWindow and SDL_HideWindow do.
bool MapWithoutFocus(SDL_Window* window, bool visible);

}  // namespace platform::backend
