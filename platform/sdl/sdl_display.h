// The descriptor of SDL's connection to the display server. Internal to platform/sdl.
#pragma once

namespace platform::backend {

// SDL has no descriptor of its own, but under X11 and Wayland its events arrive on the display
// connection: polling that lets an idle program sleep. -1 for other video drivers.
int DisplayConnectionFd();

}  // namespace platform::backend
