#include "platform/sdl/sdl_display.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

namespace platform::backend {
namespace {

// SDL loads libwayland-client itself; take its wl_display_get_fd from the copy already loaded.
int WaylandFd(void* display) {
    void* library = dlopen("libwayland-client.so.0", RTLD_LAZY | RTLD_NOLOAD);
    if (!library) return -1;
    using GetFd = int (*)(void*);
    auto getFd = reinterpret_cast<GetFd>(dlsym(library, "wl_display_get_fd"));
    int fd = getFd ? getFd(display) : -1;
    dlclose(library);
    return fd;
}

}  // namespace

int DisplayConnectionFd() {
    // Every window of a video driver shares its one connection: a hidden window shows which.
    SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN);
    if (!probe) return -1;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    int fd = -1;
    if (SDL_GetWindowWMInfo(probe, &info)) {
        if (info.subsystem == SDL_SYSWM_X11) fd = ConnectionNumber(info.info.x11.display);
        if (info.subsystem == SDL_SYSWM_WAYLAND) fd = WaylandFd(info.info.wl.display);
    }
    SDL_DestroyWindow(probe);
    return fd;
}

}  // namespace platform::backend
