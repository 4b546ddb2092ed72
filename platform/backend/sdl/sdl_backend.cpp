#include "platform/backend/sdl/sdl_backend.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/backend/display_scale.h"
#include "platform/backend/sdl/sdl_display.h"
#include "platform/backend/sdl/sdl_text.h"
#include "platform/strings.h"

namespace platform::backend {
namespace {

// Without a descriptor to sleep on (a video driver that is neither X11 nor Wayland), input is
// looked for this often while windows exist.
constexpr int kFallbackPollMs = 15;

bool IsStandInDriver(const char* driver) {
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

int Width(const RECT& r) {
    return std::max(1, r.right - r.left);
}
int Height(const RECT& r) {
    return std::max(1, r.bottom - r.top);
}

// SDL2 scales nothing under X11: the backend makes every window `scale` times its logical size.
int DisplayScale(void* x11Display) {
    SDL_Rect bounds{};
    SDL_GetDisplayBounds(0, &bounds);
    float dpi = 0;
    if (SDL_GetDisplayDPI(0, &dpi, nullptr, nullptr) != 0) dpi = 0;
    std::string resources = X11Resources(x11Display);
    return ScaleFor(ScaleSources{.kestrovaScale = std::getenv("KESTROVA_SCALE"),
                                 .gdkScale = std::getenv("GDK_SCALE"),
                                 .resources = resources,
                                 .displayDpi = dpi,
                                 .screenWidth = bounds.w,
                                 .screenHeight = bounds.h});
}

SDL_SystemCursor SdlCursorFor(int systemCursorId) {
    switch (systemCursorId) {
        case 32513: return SDL_SYSTEM_CURSOR_IBEAM;
        case 32514: return SDL_SYSTEM_CURSOR_WAIT;
        case 32515: return SDL_SYSTEM_CURSOR_CROSSHAIR;
        default: return SDL_SYSTEM_CURSOR_ARROW;
    }
}

}  // namespace

std::unique_ptr<SdlBackend> SdlBackend::Open(DesktopFrameQuery frameQuery,
                                             const std::vector<unsigned long>* programIcon) {
    // Blitting to the window surface is far cheaper than SDL's OpenGL renderer under llvmpipe.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // The event loop turns SIGINT and SIGTERM into WM_CLOSE itself.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // SDL drops a click read within 10 ms of the focus coming to its window: the first click on an
    // inactive window, or one that comes as a dialog gives the focus back to its owner. Whether a
    // click activates is the platform's to decide (WM_MOUSEACTIVATE), and the click itself counts.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    // Without a display SDL quietly falls back to drivers that show nothing.
    if (IsStandInDriver(SDL_GetCurrentVideoDriver()) && !(asked && *asked)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    DisplayFacts facts = ProbeDisplay();
    return std::unique_ptr<SdlBackend>(new SdlBackend(frameQuery, facts.eventFd, facts.desktopDrawsFrames,
                                                      facts.x11Display, programIcon,
                                                      DisplayScale(facts.x11Display)));
}

SdlBackend::SdlBackend(DesktopFrameQuery frameQuery, int eventFd, bool desktopDrawsFrames, void* x11Display,
                       const std::vector<unsigned long>* programIcon, int scale)
    : frameQuery_(frameQuery),
      programIcon_(programIcon),
      eventFd_(eventFd),
      desktopDrawsFrames_(desktopDrawsFrames),
      x11Display_(x11Display),
      scale_(scale) {
    if (x11Display_ && !desktopDrawsFrames_) {
        SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
        motionFromScreen_ = true;
    }
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0)
        frameIntervalMs_ = std::max(1, 1000 / mode.refresh_rate);
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(0, &bounds) == 0) {
        screenWidth_ = Logical(bounds.w);
        screenHeight_ = Logical(bounds.h);
    }
}

SdlBackend::~SdlBackend() {
    // Destroying a window waits for the server's answer: on a lost connection, for ever.
    if (Lost()) return;
    for (auto& [hwnd, top] : tops_) SDL_DestroyWindow(top.window);
    for (auto& [id, cursor] : cursors_)
        if (cursor) SDL_FreeCursor(cursor);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlBackend::ScreenSize(int* width, int* height) {
    SDL_Rect bounds;
    if (!Lost() && SDL_GetDisplayBounds(0, &bounds) == 0) {
        screenWidth_ = Logical(bounds.w);
        screenHeight_ = Logical(bounds.h);
    }
    *width = screenWidth_;
    *height = screenHeight_;
}

int SdlBackend::Logical(int device) const {
    // Rounded down, also left of or above the screen.
    return device >= 0 ? device / scale_ : -((scale_ - 1 - device) / scale_);
}

SdlBackend::TopLevel* SdlBackend::Find(HWND hwnd) {
    if (lastFound_ && lastFound_->hwnd == hwnd) return lastFound_;
    auto it = tops_.find(hwnd);
    if (it == tops_.end()) return nullptr;
    lastFound_ = &it->second;
    return lastFound_;
}

SdlBackend::TopLevel* SdlBackend::FindSdl(std::uint32_t windowId) {
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    if (!window) return nullptr;
    for (auto& [hwnd, top] : tops_)
        if (top.window == window) return &top;
    return nullptr;
}

SdlBackend::TopLevel* SdlBackend::FindX11(unsigned long x11Window) {
    for (auto& [hwnd, top] : tops_)
        if (top.x11Window == x11Window) return &top;
    return nullptr;
}

void SdlBackend::TopLevelCreated(HWND hwnd, const RECT& windowRect, const char* title, bool framed) {
    if (Lost()) return;
    Touch();
    TopLevel top;
    top.hwnd = hwnd;
    top.desktopFrame = framed && desktopDrawsFrames_;
    top.windowRect = windowRect;
    top.frame = frameQuery_(hwnd, windowRect, top.desktopFrame);
    top.dropDown = !framed && top.frame.owner;
    top.title = title ? title : "";
    top.titleShown = top.title;
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (top.desktopFrame && top.frame.resizable) flags |= SDL_WINDOW_RESIZABLE;
    // The desktop must neither decorate nor place a drop-down.
    if (top.dropDown)
        flags |= SDL_WINDOW_POPUP_MENU | SDL_WINDOW_SKIP_TASKBAR;
    else if (!top.desktopFrame)
        flags |= SDL_WINDOW_BORDERLESS;
    const RECT& shown = top.frame.shown;
    POINT offset = ShownOffset(top);
    // A window with an owner is a dialog or a message box: the desktop keeps it above its owner
    // (transient for it, from the first show) and gives it a dialog's frame.
    bool dialog = top.desktopFrame && top.frame.owner;
    std::string utf8 = platform::ValidUtf8(top.title);
    if (dialog) SDL_SetHint(SDL_HINT_X11_WINDOW_TYPE, "_NET_WM_WINDOW_TYPE_DIALOG");
    TalkToDisplay([&] {
        top.window = SDL_CreateWindow(utf8.c_str(), Device(windowRect.left) + offset.x,
                                      Device(windowRect.top) + offset.y, Device(Width(shown)),
                                      Device(Height(shown)), flags);
        if (!top.window) return;
        if (dialog) OfferDialogActions(top.window, top.frame.resizable);
        if (!top.dropDown && programIcon_) SetIconProperty(top.window, *programIcon_);
    });
    if (dialog) SDL_ResetHint(SDL_HINT_X11_WINDOW_TYPE);
    if (!top.window) return;
    top.x11Window = X11WindowOf(top.window);
    top.shownAt = POINT{Device(windowRect.left) + offset.x, Device(windowRect.top) + offset.y};
    top.shownOffset = offset;
    lastFound_ = nullptr;
    tops_[hwnd] = std::move(top);
}

void SdlBackend::TopLevelDestroyed(HWND hwnd) {
    TopLevel* top = Find(hwnd);
    if (!top) return;
    Touch();
    if (!Lost()) SDL_DestroyWindow(top->window);
    lastFound_ = nullptr;
    tops_.erase(hwnd);
    // Input already taken for it must not reach a window that is gone (or a new one with its handle).
    std::erase_if(events_, [hwnd](const InputEvent& e) { return e.window == hwnd; });
}

bool SdlBackend::DesktopExtents(TopLevel& top, POINT* topLeft) {
    if (!top.desktopFrame || !top.mapped) return false;
    int frameTop = 0, frameLeft = 0, frameBottom = 0, frameRight = 0;
    if (SDL_GetWindowBordersSize(top.window, &frameTop, &frameLeft, &frameBottom, &frameRight) != 0)
        return false;
    *topLeft = POINT{frameLeft, frameTop};
    return true;
}

POINT SdlBackend::ShownOffset(TopLevel& top) {
    POINT ours{Device(top.frame.shown.left), Device(top.frame.shown.top)};
    if (!top.desktopFrame) return ours;
    if (!top.mapped) return POINT{0, 0};
    POINT extents;
    if (DesktopExtents(top, &extents)) return extents;
    // A window manager that tells no extents: ours are the best guess.
    return ours;
}

void SdlBackend::FitToFrame(TopLevel& top) {
    if (top.minimized || Lost()) return;
    top.frame = frameQuery_(top.hwnd, top.windowRect, top.desktopFrame);
    // Maximized, the desktop alone decides the window's place and size: what the platform still
    // holds is on its way out, and sending it back would undo the maximize.
    if (top.maximized) return;
    const RECT& shown = top.frame.shown;
    POINT offset = ShownOffset(top);
    int x = Device(top.windowRect.left) + offset.x, y = Device(top.windowRect.top) + offset.y;
    int w = Device(Width(shown)), h = Device(Height(shown));
    int nowW, nowH;
    SDL_GetWindowSize(top.window, &nowW, &nowH);
    // The desktop may leave a window between two logical pixels: there it is where it should be
    // (the events read it so), and pushing it onto the grid would fight the desktop.
    bool placed = Logical(top.shownAt.x - offset.x) == top.windowRect.left &&
                  Logical(top.shownAt.y - offset.y) == top.windowRect.top;
    bool sized = Logical(nowW) == Width(shown) && Logical(nowH) == Height(shown);
    if (placed && sized) return;
    // The platform has yet to hear where the desktop put the window, or that it minimized,
    // maximized or restored it: what the platform holds is older.
    if (ReportsPending(top, true)) return;
    Touch();
    TalkToDisplay([&] {
        if (!sized) SDL_SetWindowSize(top.window, w, h);
        if (!placed) SDL_SetWindowPosition(top.window, x, y);
    });
    if (placed) return;
    top.shownAt = POINT{x, y};
    top.shownOffset = offset;
}

bool SdlBackend::ReportsPending(const TopLevel& top, bool placeToo) {
    for (const InputEvent& e : events_) {
        if (e.window != top.hwnd) continue;
        switch (e.kind) {
            case InputEvent::Kind::Moved:
            case InputEvent::Kind::Resized:
                if (placeToo) return true;
                break;
            case InputEvent::Kind::Minimized:
            case InputEvent::Kind::Maximized:
            case InputEvent::Kind::Restored: return true;
            default: break;
        }
    }
    // And those SDL holds, not yet taken.
    SDL_Event pending[64];
    int count = SDL_PeepEvents(pending, 64, SDL_PEEKEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT);
    std::uint32_t id = SDL_GetWindowID(top.window);
    for (int i = 0; i < count; ++i) {
        const SDL_WindowEvent& e = pending[i].window;
        if (e.windowID != id) continue;
        switch (e.event) {
            case SDL_WINDOWEVENT_MOVED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                if (placeToo) return true;
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_MAXIMIZED:
            case SDL_WINDOWEVENT_RESTORED: return true;
            default: break;
        }
    }
    return false;
}

void SdlBackend::ReportPlace(TopLevel& top, POINT offset) {
    top.shownOffset = offset;
    RECT& rect = top.windowRect;
    int left = Logical(top.shownAt.x - offset.x), topEdge = Logical(top.shownAt.y - offset.y);
    if (left == rect.left && topEdge == rect.top) return;
    rect = RECT{left, topEdge, left + rect.right - rect.left, topEdge + rect.bottom - rect.top};
    InputEvent event;
    event.kind = InputEvent::Kind::Moved;
    event.window = top.hwnd;
    event.x = left;
    event.y = topEdge;
    Queue(event);
}

void SdlBackend::FollowFrameExtents() {
    for (auto& entry : tops_) {
        TopLevel& top = entry.second;
        POINT offset;
        if (top.minimized || !DesktopExtents(top, &offset)) continue;
        if (offset.x != top.shownOffset.x || offset.y != top.shownOffset.y) ReportPlace(top, offset);
    }
}

void SdlBackend::TopLevelShown(HWND hwnd, bool visible) {
    TopLevel* top = Find(hwnd);
    if (!top || top->visible == visible || Lost()) return;
    Touch();
    top->visible = visible;
    top->focusAskedByMap = visible && top->desktopFrame && !top->dropDown;
    if (!visible) {
        TalkToDisplay([top] {
            if (!top->dropDown || !MapWithoutFocus(top->window, false)) SDL_HideWindow(top->window);
        });
        return;
    }
    FitToFrame(*top);
    TopLevel* owner = top->frame.owner ? Find(top->frame.owner) : nullptr;
    bool shown = TalkToDisplay([top, owner] {
        if (owner && !top->dropDown) SDL_SetWindowModalFor(top->window, owner->window);
        if (!top->dropDown || !MapWithoutFocus(top->window, true)) SDL_ShowWindow(top->window);
    });
    if (!shown) return;
    if (!top->mapped) {
        // The desktop puts a new frame where the window asked: the window lies inside it by the
        // extents it now has.
        top->mapped = true;
        top->shownOffset = ShownOffset(*top);
        top->shownAt = POINT{Device(top->windowRect.left) + top->shownOffset.x,
                             Device(top->windowRect.top) + top->shownOffset.y};
    }
    if (top->wantsFocus) TopLevelActivated(hwnd);
    top->damaged = top->surface != nullptr;
    NotePending();
}

void SdlBackend::TopLevelMoved(HWND hwnd, const RECT& windowRect) {
    TopLevel* top = Find(hwnd);
    if (!top) return;
    top->windowRect = windowRect;
    FitToFrame(*top);
}

void SdlBackend::TopLevelTitle(HWND hwnd, const char* title) {
    TopLevel* top = Find(hwnd);
    if (!top) return;
    // Setting a title costs a round trip to the display: only the last one of a frame is sent.
    top->title = title ? title : "";
    if (top->title == top->titleShown) return;
    handedOver_ = true;
    NotePending();
}

void SdlBackend::TopLevelMinimized(HWND hwnd, bool minimized) {
    TopLevel* top = Find(hwnd);
    if (top && !top->desktopFrame) {
        // Nothing would show an iconified window without a window manager: it stays on the
        // screen, at its icon's place and size, showing the icon.
        top->iconic = minimized;
        top->damaged = top->surface != nullptr;
        NotePending();
        return;
    }
    if (!top || top->minimized == minimized || Lost()) return;
    // The platform answers the desktop's reports in turn: while later ones are queued, this one is
    // the answer to an older state, and asking the desktop for it would undo what the desktop did
    // since (a loaded program reads a restore and a new maximize together).
    if (ReportsPending(*top, false)) return;
    Touch();
    top->minimized = minimized;
    if (minimized) {
        TalkToDisplay([top] { SDL_MinimizeWindow(top->window); });
        return;
    }
    // The restored rectangle follows in TopLevelMoved; the next frame fits the window to it.
    if (!TalkToDisplay([top] { SDL_RestoreWindow(top->window); })) return;
    top->damaged = top->surface != nullptr;
    NotePending();
}

bool SdlBackend::PointerOnScreen(POINT* p) {
    if (Lost()) return false;
    int x = 0, y = 0;
    if (!TalkToDisplay([&] { SDL_GetGlobalMouseState(&x, &y); })) return false;
    *p = POINT{Logical(x), Logical(y)};
    return true;
}

bool SdlBackend::DesktopMaximizes(HWND hwnd) {
    TopLevel* top = Find(hwnd);
    return top && top->desktopFrame;
}

void SdlBackend::TopLevelMaximized(HWND hwnd, bool maximized) {
    TopLevel* top = Find(hwnd);
    if (!top || top->maximized == maximized || Lost()) return;
    // As for a minimize: the reports still queued bring the platform to the desktop's state.
    if (ReportsPending(*top, false)) return;
    Touch();
    top->maximized = maximized;
    TalkToDisplay([top, maximized] {
        if (maximized)
            SDL_MaximizeWindow(top->window);
        else
            SDL_RestoreWindow(top->window);
    });
}

void SdlBackend::TopLevelActivated(HWND hwnd) {
    TopLevel* top = Find(hwnd);
    if (!top) return;
    top->wantsFocus = !top->visible;
    if (!top->visible || Lost()) return;
    // Mapping the window asked the desktop for the focus already. Asking again before the desktop
    // has answered would undo what the desktop did with the new window meanwhile, a minimize say.
    if (std::exchange(top->focusAskedByMap, false) || SDL_GetKeyboardFocus() == top->window) return;
    Touch();
    TalkToDisplay([top] {
        SDL_RaiseWindow(top->window);
        // Without a window manager the display leaves focus where it was.
        SDL_SetWindowInputFocus(top->window);
    });
}

void SdlBackend::TopLevelEnabled(HWND hwnd, bool enabled) {
    if (TopLevel* top = Find(hwnd)) top->enabled = enabled;
}

void SdlBackend::Present(HWND hwnd, cairo_surface_t* surface) {
    TopLevel* top = Find(hwnd);
    if (!top) return;
    if (surface != top->surface.get()) {
        // Kept alive until the frame that shows it, whatever the window manager does with it meanwhile.
        top->surface.reset(cairo_surface_reference(surface));
    }
    top->damaged = true;
    handedOver_ = true;
    NotePending();
}

void SdlBackend::NotePending() {
    pending_ = true;
}

std::uint64_t SdlBackend::NextFrameAt() const {
    return framePresented_ ? lastFrameAt_ + static_cast<std::uint64_t>(frameIntervalMs_) : 0;
}

int SdlBackend::MsUntilFrame() {
    if (Lost()) return -1;
    if (!events_.empty() || displayTouched_ || X11EventsQueued(x11Display_)) return 0;
    if (!pending_) return eventFd_ < 0 && !tops_.empty() ? kFallbackPollMs : -1;
    std::uint64_t due = NextFrameAt();
    std::uint64_t now = SDL_GetTicks64();
    return now >= due ? 0 : static_cast<int>(due - now);
}

bool SdlBackend::FrameDue() {
    return !pending_ || SDL_GetTicks64() >= NextFrameAt();
}

void SdlBackend::Flush() {
    if (!pending_ || Lost()) return;
    std::uint64_t now = SDL_GetTicks64();
    if (now < NextFrameAt()) return;
    lastFrameAt_ = now;
    framePresented_ = true;
    pending_ = false;
    for (auto& entry : tops_) {
        // A named reference, not a structured binding: clang 14 cannot capture those in a lambda.
        TopLevel& top = entry.second;
        if (Lost()) return;
        if (top.title != top.titleShown) {
            std::string utf8 = platform::ValidUtf8(top.title);
            TalkToDisplay([&] { SDL_SetWindowTitle(top.window, utf8.c_str()); });
            top.titleShown = top.title;
        }
        if (!top.damaged || !top.visible || !top.surface || top.minimized) continue;
        FitToFrame(top);
        TalkToDisplay([&] { Blit(top); });
        top.damaged = false;
    }
    handedOver_ = false;
    // Presenting talked to the display: take what it read off the connection.
    TakeEvents(false);
    displayTouched_ = false;
}

void SdlBackend::BlitIcon(SDL_Surface* target) {
    SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
    if (!programIcon_ || programIcon_->size() < 2) return;
    // The largest of the icon's renderings that fits: at scale 2, the one of twice the size.
    const std::vector<unsigned long>& images = *programIcon_;
    auto room = static_cast<unsigned long>(std::min(target->w, target->h));
    std::size_t chosen = 0;
    for (std::size_t next = 0; next + 2 <= images.size(); next += 2 + images[next] * images[next + 1])
        if (images[next] <= room && images[next] > images[chosen]) chosen = next;
    int size = static_cast<int>(images[chosen]);
    std::vector<std::uint32_t> pixels(images.begin() + static_cast<long>(chosen) + 2,
                                      images.begin() + static_cast<long>(chosen) + 2 + size * size);
    SDL_Surface* icon =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), size, size, 32, size * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!icon) return;
    SDL_SetSurfaceBlendMode(icon, SDL_BLENDMODE_BLEND);
    SDL_Rect to{(target->w - size) / 2, (target->h - size) / 2, size, size};
    SDL_BlitSurface(icon, nullptr, target, &to);
    SDL_FreeSurface(icon);
}

void SdlBackend::Blit(TopLevel& top) {
    SDL_Surface* target = SDL_GetWindowSurface(top.window);
    if (!target) return;
    if (top.iconic) {
        BlitIcon(target);
        SDL_UpdateWindowSurface(top.window);
        return;
    }
    cairo_surface_flush(top.surface.get());
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
        cairo_image_surface_get_data(top.surface.get()), cairo_image_surface_get_width(top.surface.get()),
        cairo_image_surface_get_height(top.surface.get()), 32,
        cairo_image_surface_get_stride(top.surface.get()), SDL_PIXELFORMAT_ARGB8888);
    if (!source) return;
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
    const RECT& shown = top.frame.shown;
    SDL_Rect from{Device(shown.left), Device(shown.top), Device(Width(shown)), Device(Height(shown))};
    // A desktop may give the window more room than asked for: that part shows the button face.
    if (target->w > from.w || target->h > from.h)
        SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 192, 192, 192));
    SDL_Rect to{0, 0, from.w, from.h};
    SDL_BlitSurface(source, &from, target, &to);
    SDL_FreeSurface(source);
    SDL_UpdateWindowSurface(top.window);
}

void SdlBackend::SetCursor(int systemCursorId) {
    if (systemCursorId == cursorShown_ || Lost()) return;
    auto it = cursors_.find(systemCursorId);
    if (it == cursors_.end()) {
        SDL_Cursor* cursor = nullptr;
        TalkToDisplay([&] { cursor = SDL_CreateSystemCursor(SdlCursorFor(systemCursorId)); });
        it = cursors_.emplace(systemCursorId, cursor).first;
    }
    // Some video drivers have no system cursors.
    if (!it->second) return;
    Touch();
    TalkToDisplay([&] { SDL_SetCursor(it->second); });
    cursorShown_ = systemCursorId;
}

void SdlBackend::SetClipboardText(const std::string& text) {
    if (Lost()) return;
    Touch();
    std::string utf8 = ClipboardFromProgram(text);
    TalkToDisplay([&] { SDL_SetClipboardText(utf8.c_str()); });
}

std::string SdlBackend::ClipboardText() {
    if (Lost()) return std::string();
    Touch();
    char* text = nullptr;
    TalkToDisplay([&] { text = SDL_GetClipboardText(); });
    std::string result = text ? ClipboardToProgram(text) : std::string();
    SDL_free(text);
    return result;
}

void SdlBackend::Beep() {
    // The desktop has no bell of its own through SDL; a terminal we were started from does.
    if (!isatty(STDERR_FILENO)) return;
    [[maybe_unused]] ssize_t written = write(STDERR_FILENO, "\a", 1);
}

}  // namespace platform::backend
