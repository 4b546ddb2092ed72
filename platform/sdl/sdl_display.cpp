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

bool MapWithoutFocus(SDL_Window* window, bool visible) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    // SDL loads libX11 itself; take the calls from the copy already loaded.
    static void* library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    using WindowCall = int (*)(Display*, Window);
    using DisplayCall = int (*)(Display*);
    static auto mapRaised = library ? reinterpret_cast<WindowCall>(dlsym(library, "XMapRaised")) : nullptr;
    static auto unmap = library ? reinterpret_cast<WindowCall>(dlsym(library, "XUnmapWindow")) : nullptr;
    static auto flush = library ? reinterpret_cast<DisplayCall>(dlsym(library, "XFlush")) : nullptr;
    if (!mapRaised || !unmap || !flush) return false;
    (visible ? mapRaised : unmap)(info.info.x11.display, info.info.x11.window);
    flush(info.info.x11.display);
    return true;
}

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
