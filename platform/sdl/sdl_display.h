// The descriptor of SDL's connection to the display server. Internal to platform/sdl.
#pragma once

#include <SDL.h>

namespace platform::backend {

// SDL has no descriptor of its own, but under X11 and Wayland its events arrive on the display
// connection: polling that lets an idle program sleep. -1 for other video drivers.
int DisplayConnectionFd();

// Shows or hides a window without SDL's help. Without a window manager SDL gives the keyboard
// focus to every window it shows, and a drop-down must not take it from the window it belongs
// to. False when the video driver is not X11: then SDL_ShowWindow and SDL_HideWindow do.
bool MapWithoutFocus(SDL_Window* window, bool visible);

}  // namespace platform::backend
