/*
 * Reaches past SDL to the X11 or Wayland connection it opened, with functions looked up at run
 * time in the libraries SDL has already loaded. ProbeDisplay gathers the facts the backend starts
 * from and hooks Xlib's handling of a broken connection; the connection it returns is what the
 * calls taking `x11Display` expect. The calls taking an SDL_Window ask SDL for connection and
 * window each time, and do nothing under another video driver. The broken-connection handler and
 * TalkToDisplay share two variables: one marks the loss for good, the other says where to jump out
 * of the call in progress.
 */
#include "platform/backend/sdl/sdl_display.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <dlfcn.h>

namespace platform::backend {
namespace {

// SDL loads libwayland-client itself; take its wl_display_get_fd from the copy already loaded.
int WaylandFd(void* display) {
    // RTLD_NOLOAD yields null rather than loading a library SDL does not use. The handle adds a
    // reference, so the dlclose below leaves SDL's copy in place.
    void* library = dlopen("libwayland-client.so.0", RTLD_LAZY | RTLD_NOLOAD);
    if (!library) return -1;
    using GetFd = int (*)(void*);
    auto getFd = reinterpret_cast<GetFd>(dlsym(library, "wl_display_get_fd"));
    int fd = getFd ? getFd(display) : -1;
    dlclose(library);
    return fd;
}

// SDL loads libX11 itself; take the calls from the copy already loaded.
template <class Call>
Call X11Call(const char* name) {
    // Looked up once per function type, and a null stays: the first call for a type must come
    // after SDL has opened its X11 display. The handle is kept open, so the pointers callers store
    // in statics stay valid.
    static void* library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    return library ? reinterpret_cast<Call>(dlsym(library, name)) : nullptr;
}

bool X11WindowManagerRuns(Display* display) {
    using InternAtom = Atom (*)(Display*, const char*, Bool);
    using GetProperty = int (*)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*, unsigned long*,
                                unsigned long*, unsigned char**);
    using Free = int (*)(void*);
    static auto internAtom = X11Call<InternAtom>("XInternAtom");
    static auto getProperty = X11Call<GetProperty>("XGetWindowProperty");
    static auto xFree = X11Call<Free>("XFree");
    // Unable to ask, it gives the same answer as the default in DisplayFacts: the desktop draws
    // the frames.
    if (!internAtom || !getProperty || !xFree) return true;
    // A window manager of our time announces itself on the root window.
    Atom check = internAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    // Asked for only if it exists, the atom is None when no client of this server has ever named
    // it.
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // Success alone proves nothing: an absent property, or one of another type, also returns
    // Success, but with a count of 0.
    bool found = getProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                             &format, &count, &after, &data) == Success &&
                 count == 1;
    if (data) xFree(data);
    return found;
}

bool x11Lost = false;
// Null outside TalkToDisplay; otherwise it points into the stack frame of the innermost
// TalkToDisplay running.
sigjmp_buf* callInProgress = nullptr;

// Xlib's own handler prints and ends the process; the loop reports the loss once itself.
int OnConnectionBroken(Display*) {
    // Marked before the jump, which does not come back here.
    x11Lost = true;
    if (callInProgress) siglongjmp(*callInProgress, 1);
    return 0;
}

// Xlib calls this once the handler above has returned, so when there was no call to jump out of.
// Returning from here, instead of exiting, keeps the process alive.
void OnConnectionBrokenReturn(Display*, void*) {
    OnConnectionBroken(nullptr);
}

void CatchBrokenConnection(Display* display) {
    using IoHandler = int (*)(Display*);
    using SetIoHandler = IoHandler (*)(IoHandler);
    using ExitHandler = void (*)(Display*, void*);
    using SetExitHandler = void (*)(Display*, ExitHandler, void*);
    // This handler serves the whole process, while the exit handler below belongs to one
    // connection.
    if (auto setIo = X11Call<SetIoHandler>("XSetIOErrorHandler")) setIo(OnConnectionBroken);
    // Older Xlib (before 1.7) has no way back from the handler: it still exits, but no longer
    // waits on the dead server in static destructors.
    if (auto setExit = X11Call<SetExitHandler>("XSetIOErrorExitHandler"))
        setExit(display, OnConnectionBrokenReturn, nullptr);
}

}  // namespace

bool X11ConnectionLost() {
    return x11Lost;
}

// Handing back the previous target lets calls nest: an inner TalkToDisplay puts the outer one's
// target back when it ends, whether normally or by the jump.
sigjmp_buf* EnterDisplayCall(sigjmp_buf* escape) {
    sigjmp_buf* before = callInProgress;
    callInProgress = escape;
    return before;
}

unsigned long X11WindowOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL reads the version from the struct to know which layout the caller has, and fails if it
    // is not filled in.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
    return info.info.x11.window;
}

bool PointerMotionOf(const SDL_SysWMmsg& message, X11PointerMotion* motion) {
    if (message.subsystem != SDL_SYSWM_X11) return false;
    const XEvent& e = message.msg.x11.event;
    if (e.type != MotionNotify) return false;
    *motion = X11PointerMotion{e.xmotion.window, e.xmotion.x_root, e.xmotion.y_root};
    return true;
}

bool MapWithoutFocus(SDL_Window* window, bool visible) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    using WindowCall = int (*)(Display*, Window);
    using DisplayCall = int (*)(Display*);
    static auto mapRaised = X11Call<WindowCall>("XMapRaised");
    static auto unmap = X11Call<WindowCall>("XUnmapWindow");
    static auto flush = X11Call<DisplayCall>("XFlush");
    // Checked before anything is sent, so false means the window is untouched and the caller can
    // still use SDL's own calls.
    if (!mapRaised || !unmap || !flush) return false;
    (visible ? mapRaised : unmap)(info.info.x11.display, info.info.x11.window);
    // The request only sits in Xlib's buffer until then; a program going idle would leave the
    // window as it was.
    flush(info.info.x11.display);
    return true;
}

namespace {

using ChangeProperty = int (*)(Display*, Window, Atom, Atom, int, int, const unsigned char*, int);

void ChangeX11Property(SDL_Window* window, const char* name, const char* typeName, const unsigned long* data,
                       int count) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    using InternAtom = Atom (*)(Display*, const char*, Bool);
    static auto internAtom = X11Call<InternAtom>("XInternAtom");
    static auto changeProperty = X11Call<ChangeProperty>("XChangeProperty");
    if (!internAtom || !changeProperty) return;
    Display* display = info.info.x11.display;
    // Unlike the window manager check, this creates the atom if the server lacks it.
    Atom property = internAtom(display, name, False);
    Atom type = internAtom(display, typeName, False);
    // Format 32 items are longs in Xlib, whatever their size on the wire.
    changeProperty(display, info.info.x11.window, property, type, 32, PropModeReplace,
                   reinterpret_cast<const unsigned char*>(data), count);
}

}  // namespace

void OfferDialogActions(SDL_Window* window, bool resizable) {
    // Motif's hints: flags (functions and decorations given), functions, decorations, input mode,
    // status. Some window managers heed only the decorations: without a minimize button.
    constexpr unsigned long kFunctionsGiven = 1, kDecorationsGiven = 2;
    constexpr unsigned long kResize = 2, kMove = 4, kClose = 32;
    constexpr unsigned long kBorder = 2, kResizeHandles = 4, kTitle = 8, kMenu = 16;
    // For a fixed-size dialog this gives flags 3, functions 4 + 32 = 36 and decorations 2 + 8 + 16
    // = 26; with a sizing border, functions are 38 and decorations 30.
    unsigned long hints[5] = {kFunctionsGiven | kDecorationsGiven, kMove | kClose | (resizable ? kResize : 0),
                              kBorder | kTitle | kMenu | (resizable ? kResizeHandles : 0), 0, 0};
    ChangeX11Property(window, "_MOTIF_WM_HINTS", "_MOTIF_WM_HINTS", hints, 5);
}

void SetIconProperty(SDL_Window* window, const std::vector<unsigned long>& data) {
    // Xlib copies the items into its request, so `data` need not outlive the call.
    ChangeX11Property(window, "_NET_WM_ICON", "CARDINAL", data.data(), static_cast<int>(data.size()));
}

std::string X11Resources(void* x11Display) {
    using ResourceString = char* (*)(Display*);
    static auto resourceString = X11Call<ResourceString>("XResourceManagerString");
    const char* text =
        x11Display && resourceString ? resourceString(static_cast<Display*>(x11Display)) : nullptr;
    // The text belongs to Xlib and must not be freed; it is null when the server has no resources
    // set.
    return text ? text : "";
}

bool X11EventsQueued(void* x11Display) {
    using EventsQueued = int (*)(Display*, int);
    static auto eventsQueued = X11Call<EventsQueued>("XEventsQueued");
    // QueuedAlready only counts and never touches the connection, so this may run outside
    // TalkToDisplay.
    return x11Display && !x11Lost && eventsQueued &&
           eventsQueued(static_cast<Display*>(x11Display), QueuedAlready) > 0;
}

void X11Sync(void* x11Display) {
    using Sync = int (*)(Display*, Bool);
    static auto sync = X11Call<Sync>("XSync");
    // False keeps the events that arrive during the wait; True would throw input away. They land
    // in Xlib's queue, where X11EventsQueued finds them.
    if (x11Display && !x11Lost && sync) sync(static_cast<Display*>(x11Display), False);
}

DisplayFacts ProbeDisplay() {
    DisplayFacts facts;
    // Every window of a video driver shares its one connection: a hidden window shows which.
    SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN);
    if (!probe) return facts;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(probe, &info)) {
        if (info.subsystem == SDL_SYSWM_X11) {
            facts.eventFd = ConnectionNumber(info.info.x11.display);
            facts.desktopDrawsFrames = X11WindowManagerRuns(info.info.x11.display);
            facts.x11Display = info.info.x11.display;
            CatchBrokenConnection(info.info.x11.display);
        }
        // The other facts keep their defaults here: with a null `x11Display` the calls that take
        // it do nothing.
        if (info.subsystem == SDL_SYSWM_WAYLAND) facts.eventFd = WaylandFd(info.info.wl.display);
    }
    // The connection belongs to SDL's video driver, not to this window, so the descriptor and
    // display in `facts` stay valid.
    SDL_DestroyWindow(probe);
    return facts;
}

}  // namespace platform::backend
