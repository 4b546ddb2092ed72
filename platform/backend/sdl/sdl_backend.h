// The sdl backend: one SDL window per top-level window, presented from the platform's cairo
// surfaces at most once per display frame. Internal to platform/sdl.
#pragma once

#include <SDL.h>
#include <cairo.h>

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/backend/sdl/sdl_display.h"
#include "platform/internal/graphics_holders.h"

namespace platform::backend {

// How the desktop shows a top-level window: it draws the frame and caption itself, so the SDL
// window holds only `shown` (window coordinates: the menu bar and client area of a framed window).
// Without a window manager nothing would draw them: every window then shows its whole surface.
struct DesktopFrame {
    RECT shown;
    bool resizable = false;
    HWND owner = 0;
};
using DesktopFrameQuery = DesktopFrame (*)(HWND hwnd, const RECT& windowRect, bool framed);

class SdlBackend final : public Backend {
public:
    // Null when SDL finds no display (SDL's own offscreen and dummy stand-ins count as none,
    // unless SDL_VIDEODRIVER asks for them by name).
    // `programIcon` (may be null) is the _NET_WM_ICON of every top-level window but drop-downs;
    // it must outlive the backend.
    static std::unique_ptr<SdlBackend> Open(DesktopFrameQuery frameQuery,
                                            const std::vector<unsigned long>* programIcon);
    ~SdlBackend() override;

    const char* Name() const override { return "sdl"; }
    int Scale() const override { return scale_; }
    void ScreenSize(int* width, int* height) override;
    void TopLevelCreated(HWND hwnd, const RECT& windowRect, const char* title, bool framed) override;
    void TopLevelDestroyed(HWND hwnd) override;
    void TopLevelShown(HWND hwnd, bool visible) override;
    void TopLevelMoved(HWND hwnd, const RECT& windowRect) override;
    void TopLevelTitle(HWND hwnd, const char* title) override;
    void TopLevelMinimized(HWND hwnd, bool minimized) override;
    bool DesktopMaximizes(HWND hwnd) override;
    void TopLevelMaximized(HWND hwnd, bool maximized) override;
    bool PointerOnScreen(POINT* p) override;
    void TopLevelActivated(HWND hwnd) override;
    void TopLevelEnabled(HWND hwnd, bool enabled) override;
    void Present(HWND hwnd, cairo_surface_t* surface) override;
    void SetCursor(int systemCursorId) override;
    void SetClipboardText(const std::string& text) override;
    std::string ClipboardText() override;
    void Beep() override;
    int EventFd() override { return Lost() ? -1 : eventFd_; }
    bool NextEvent(InputEvent* event) override;
    int MsUntilFrame() override;
    void Flush() override;
    bool FrameDue() override;
    bool Presented() override { return !handedOver_; }
    bool Lost() override { return lost_ || X11ConnectionLost(); }
    void EventFdFailed() override { lost_ = true; }
    void AskServerToAnswer() override;

private:
    struct TopLevel {
        HWND hwnd = 0;
        SDL_Window* window = nullptr;
        unsigned long x11Window = 0;  // its X11 window, under X11
        bool desktopFrame = false;    // the desktop draws frame and caption: the SDL window shows less
        bool dropDown = false;        // frameless with an owner: a menu's or a combo box's list
        bool visible = false;
        bool enabled = true;
        bool wantsFocus = false;       // activated before it was shown
        bool focusAskedByMap = false;  // shown under a window manager, which focuses what it maps
        bool minimized = false;  // the desktop shows it as an icon: its platform rectangle is the icon's
        bool maximized = false;  // the desktop maximized it
        bool iconic = false;     // minimized without a window manager: shown as the program's icon
        bool mapped = false;     // shown once: the desktop's frame extents are known
        RECT windowRect;
        // Where the SDL window lies on the screen as the desktop last reported it (or as last asked
        // for), and the shown offset the window rectangle was worked out from it with. SDL's own
        // idea of the position can be a passing one while the desktop rearranges a frame.
        POINT shownAt{0, 0};
        POINT shownOffset{0, 0};
        DesktopFrame frame;
        holders::Surface surface;  // the last one presented, referenced
        bool damaged = false;
        std::string title;       // Latin-1, as the program set it
        std::string titleShown;  // what the SDL window has
    };

    SdlBackend(DesktopFrameQuery frameQuery, int eventFd, bool desktopDrawsFrames, void* x11Display,
               const std::vector<unsigned long>* programIcon, int scale);
    TopLevel* Find(HWND hwnd);
    TopLevel* FindSdl(std::uint32_t windowId);
    TopLevel* FindX11(unsigned long x11Window);
    void NotePending();
    // When the next frame may be presented: the first one at once, whenever SDL's clock started.
    std::uint64_t NextFrameAt() const;
    // SDL and the display count device pixels; everything else here counts logical ones.
    int Device(int logical) const { return logical * scale_; }
    int Logical(int device) const;
    // Where the SDL window (the part of the window it shows) lies in the window rectangle, in
    // device pixels. Under a window manager the rectangle is the desktop's frame: the SDL window
    // lies inside it by the frame's extents (the desktop's, in device pixels), and before the
    // first map the desktop puts its frame where the window asks.
    POINT ShownOffset(TopLevel& top);
    // The desktop frame's left and top extents, once the desktop has told them.
    bool DesktopExtents(TopLevel& top, POINT* topLeft);
    // The window rectangle where the desktop shows the window (shownAt, less `offset`); the
    // platform hears of it when that is a new place.
    void ReportPlace(TopLevel& top, POINT offset);
    // The desktop may change a frame's extents after the move they belong to (openbox does, when
    // it unmaximizes): the window rectangle is worked out again from where the window is shown.
    void FollowFrameExtents();
    // Asks the desktop for the window's rectangle; what the desktop itself reported is not sent back.
    void FitToFrame(TopLevel& top);
    // The desktop reported a change of the window's state (minimized, maximized, restored), or
    // with `placeToo` also a move or a size, that the platform has not taken yet.
    bool ReportsPending(const TopLevel& top, bool placeToo);
    void Blit(TopLevel& top);
    void BlitIcon(SDL_Surface* target);
    // SDL's events as input, until SDL has none (or, untilOne, until one is queued).
    void TakeEvents(bool untilOne);
    void Translate(const SDL_Event& e);
    void TranslateWindowEvent(const SDL_WindowEvent& e);
    void TranslateKey(const SDL_KeyboardEvent& e);
    void TranslateText(const SDL_TextInputEvent& e);
    void TranslateMouse(const SDL_Event& e);
    void TranslateScreenMotion(const SDL_SysWMmsg& message);
    void Queue(InputEvent event) { events_.push_back(event); }
    // A call that talks to the display may read its events off the connection, where poll() no
    // longer sees them: the next NextEvent must look.
    void Touch() { displayTouched_ = true; }
    bool InputMayWait();

    DesktopFrameQuery frameQuery_;
    const std::vector<unsigned long>* programIcon_;
    int eventFd_;
    bool desktopDrawsFrames_;
    void* x11Display_;
    // Without a window manager the platform moves and sizes windows under the pointer itself
    // while a button holds it (the X server then sends core motion events). SDL, counting the
    // pointer from the window's corner, drops every motion the window followed: the pointer stands
    // where it stood in the window. The motion is then taken from X11's own event, which tells
    // where the pointer is on the screen.
    bool motionFromScreen_ = false;
    int scale_;
    int frameIntervalMs_ = 16;
    std::uint64_t lastFrameAt_ = 0;
    bool framePresented_ = false;
    // Drawn or titled by the program since the last frame (what the display asks for again, an
    // exposed window say, is not counted).
    bool handedOver_ = false;
    bool pending_ = false;
    bool lost_ = false;
    int screenWidth_ = 640, screenHeight_ = 480;
    bool displayTouched_ = true;
    std::map<HWND, TopLevel> tops_;
    TopLevel* lastFound_ = nullptr;
    std::deque<InputEvent> events_;
    std::map<int, SDL_Cursor*> cursors_;
    int cursorShown_ = 0;
};

}  // namespace platform::backend
