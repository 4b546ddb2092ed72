// SDL's events as the window manager's input: window-rect coordinates (logical pixels), Win16 virtual keys,
// UTF-8 text, and nothing for a window that a modal dialog has disabled.
#include <SDL.h>
#include <poll.h>

#include <string_view>

#include "platform/backend/sdl/sdl_backend.h"
#include "platform/backend/sdl/sdl_display.h"
#include "platform/backend/sdl/sdl_keys.h"
#include "platform/strings.h"

namespace platform::backend {
namespace {

void SetModifiers(InputEvent* event, Uint16 mod) {
    event->shift = (mod & KMOD_SHIFT) != 0;
    event->control = (mod & KMOD_CTRL) != 0;
    event->alt = (mod & KMOD_ALT) != 0;
}

}  // namespace

// Asking SDL pumps the display connection, several system calls each time; the window manager
// asks after every message, so a reply arriving in thousands of blocks would pay them thousands
// of times. Ask only when something may be there.
bool SdlBackend::InputMayWait() {
    if (displayTouched_ || eventFd_ < 0 || SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) ||
        X11EventsQueued(x11Display_))
        return true;
    pollfd p{eventFd_, POLLIN, 0};
    if (poll(&p, 1, 0) != 1) return false;
    // The server is gone: nothing is to be read there, not even by Xlib.
    if (p.revents & (POLLERR | POLLHUP | POLLNVAL)) lost_ = true;
    return !lost_;
}

void SdlBackend::AskServerToAnswer() {
    if (!Lost() && x11Display_) TalkToDisplay([this] { X11Sync(x11Display_); });
}

bool SdlBackend::NextEvent(InputEvent* event) {
    if (events_.empty() && !Lost() && InputMayWait()) {
        displayTouched_ = false;
        TakeEvents(true);
    }
    // What the program did in answer to input a dead display gave no longer matters.
    if (Lost()) events_.clear();
    if (events_.empty()) return false;
    *event = events_.front();
    events_.pop_front();
    return true;
}

void SdlBackend::TakeEvents(bool untilOne) {
    SDL_Event e;
    bool got = false;
    while ((!untilOne || events_.empty()) && TalkToDisplay([&] { got = SDL_PollEvent(&e) == 1; }) && got)
        Translate(e);
    FollowFrameExtents();
}

void SdlBackend::Translate(const SDL_Event& e) {
    switch (e.type) {
        // With SDL's signal handlers off and its quit on the last window off, only a lost
        // display connection (Wayland's) ends SDL's event stream this way.
        case SDL_QUIT: lost_ = true; return;
        case SDL_WINDOWEVENT: return TranslateWindowEvent(e.window);
        case SDL_KEYDOWN:
        case SDL_KEYUP: return TranslateKey(e.key);
        case SDL_TEXTINPUT: return TranslateText(e.text);
        case SDL_SYSWMEVENT: return TranslateScreenMotion(*e.syswm.msg);
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL: return TranslateMouse(e);
        default: return;
    }
}

void SdlBackend::TranslateWindowEvent(const SDL_WindowEvent& e) {
    TopLevel* top = FindSdl(e.windowID);
    if (!top) return;
    InputEvent event;
    event.window = top->hwnd;
    RECT& rect = top->windowRect;
    const RECT& shown = top->frame.shown;
    POINT offset = ShownOffset(*top);
    switch (e.event) {
        case SDL_WINDOWEVENT_CLOSE:
            if (!top->enabled) return;
            event.kind = InputEvent::Kind::CloseRequest;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
            top->focusAskedByMap = false;  // the desktop has answered the map
            event.kind = e.event == SDL_WINDOWEVENT_FOCUS_GAINED ? InputEvent::Kind::FocusGained
                                                                 : InputEvent::Kind::FocusLost;
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            // The surface still holds the window's pixels: showing them again needs no painting.
            top->damaged = top->surface != nullptr;
            NotePending();
            return;
        case SDL_WINDOWEVENT_MOVED:
            top->shownAt = POINT{e.data1, e.data2};
            // The platform holds the icon's rectangle meanwhile; the restore reports the place.
            if (top->minimized)
                top->shownOffset = offset;
            else
                ReportPlace(*top, offset);
            return;
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            int width = Logical(e.data1) + (rect.right - rect.left) - (shown.right - shown.left);
            int height = Logical(e.data2) + (rect.bottom - rect.top) - (shown.bottom - shown.top);
            if (width == rect.right - rect.left && height == rect.bottom - rect.top) return;
            rect.right = rect.left + width;
            rect.bottom = rect.top + height;
            event.kind = InputEvent::Kind::Resized;
            event.x = width;
            event.y = height;
            break;
        }
        case SDL_WINDOWEVENT_MINIMIZED:
            // Read together with the restore that undid it (a loaded program reads the desktop's
            // events late): acting on it would minimize the window anew.
            if (!(SDL_GetWindowFlags(top->window) & SDL_WINDOW_MINIMIZED)) return;
            // Also the echo of the platform's own minimize, which then finds nothing to do.
            top->minimized = true;
            event.kind = InputEvent::Kind::Minimized;
            break;
        case SDL_WINDOWEVENT_MAXIMIZED:
            top->maximized = true;
            event.kind = InputEvent::Kind::Maximized;
            break;
        case SDL_WINDOWEVENT_RESTORED: {
            bool fromIcon = top->minimized;
            top->minimized = false;
            top->maximized = false;
            // Back from an icon the desktop made: show the window's pixels again.
            top->damaged = top->surface != nullptr;
            NotePending();
            event.kind = InputEvent::Kind::Restored;
            Queue(event);
            // The platform puts the window back where it last knew it; the desktop's place, told
            // next, is where it is.
            if (fromIcon) ReportPlace(*top, offset);
            return;
        }
        default: return;
    }
    Queue(event);
}

void SdlBackend::TranslateKey(const SDL_KeyboardEvent& e) {
    TopLevel* top = FindSdl(e.windowID);
    if (!top || !top->enabled) return;
    InputEvent event;
    event.kind = e.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
    event.window = top->hwnd;
    event.virtualKey = VirtualKeyFromSdl(e.keysym.sym);
    if (event.virtualKey == 0) return;
    SetModifiers(&event, e.keysym.mod);
    Queue(event);
}

void SdlBackend::TranslateText(const SDL_TextInputEvent& e) {
    TopLevel* top = FindSdl(e.windowID);
    if (!top || !top->enabled) return;
    // Only printable characters arrive here; Enter, Tab, Backspace, Esc and Ctrl+letter are key
    // downs, and so is Alt+letter, whose character the window manager takes from the key (AltGr
    // is not Alt: it types).
    auto mod = static_cast<Uint16>(SDL_GetModState());
    if ((mod & KMOD_ALT) && !(mod & KMOD_MODE)) return;
    // The programs' text is UTF-8: one event per character, its bytes whole (a WM_CHAR each).
    std::string_view typed(e.text);
    for (std::size_t pos = 0; pos < typed.size();) {
        std::size_t next = NextCharacter(typed, pos);
        InputEvent event;
        event.kind = InputEvent::Kind::Text;
        event.window = top->hwnd;
        typed.copy(event.text, next - pos, pos);
        SetModifiers(&event, mod);
        Queue(event);
        pos = next;
    }
}

void SdlBackend::TranslateMouse(const SDL_Event& e) {
    InputEvent event;
    std::uint32_t windowId = 0;
    switch (e.type) {
        case SDL_MOUSEMOTION:
            event.kind = InputEvent::Kind::MouseMove;
            windowId = e.motion.windowID;
            event.x = e.motion.x;
            event.y = e.motion.y;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.button < SDL_BUTTON_LEFT || e.button.button > SDL_BUTTON_RIGHT) return;
            event.kind =
                e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::MouseDown : InputEvent::Kind::MouseUp;
            windowId = e.button.windowID;
            event.x = e.button.x;
            event.y = e.button.y;
            event.button = e.button.button;
            // SDL counts on (a third click is 3); on Win16 it starts a new click.
            event.clicks = e.button.clicks % 2 == 0 ? 2 : 1;
            break;
        case SDL_MOUSEWHEEL:
            if (e.wheel.y == 0) return;
            event.kind = InputEvent::Kind::MouseWheel;
            windowId = e.wheel.windowID;
            event.x = e.wheel.mouseX;
            event.y = e.wheel.mouseY;
            event.wheel = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
            break;
        default: return;
    }
    TopLevel* top = FindSdl(windowId);
    if (!top || !top->enabled) return;
    event.window = top->hwnd;
    event.x = Logical(event.x) + top->frame.shown.left;
    event.y = Logical(event.y) + top->frame.shown.top;
    SetModifiers(&event, static_cast<Uint16>(SDL_GetModState()));
    Queue(event);
}

void SdlBackend::TranslateScreenMotion(const SDL_SysWMmsg& message) {
    X11PointerMotion motion;
    if (!motionFromScreen_ || !PointerMotionOf(message, &motion)) return;
    TopLevel* top = FindX11(motion.window);
    if (!top || !top->enabled) return;
    InputEvent event;
    event.kind = InputEvent::Kind::MouseMove;
    event.window = top->hwnd;
    // From where the window is now: the platform finds the pointer's place on the screen again.
    event.x = Logical(motion.screenX) - top->windowRect.left;
    event.y = Logical(motion.screenY) - top->windowRect.top;
    SetModifiers(&event, static_cast<Uint16>(SDL_GetModState()));
    Queue(event);
    // SDL's own report of the same motion comes right after, unless it dropped it: once is enough.
    SDL_Event next;
    if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
        next.type == SDL_MOUSEMOTION)
        SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_MOUSEMOTION, SDL_MOUSEMOTION);
}

}  // namespace platform::backend
