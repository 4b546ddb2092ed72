// libSDL2, opened when a display is used rather than at every start: it and the fifty libraries
// it pulls in (audio, Wayland, D-Bus) cost every headless run about 6 ms.
//
// The backend calls SDL as usual; sdl_library.cpp defines each of those calls, forwarding to the
// library once it is open. A call the backend starts to use goes into SDL_CALLS below (the link
// names any that is missing).
#pragma once

#include <SDL.h>
#include <SDL_syswm.h>

// X(result, name, (parameters), (arguments))
#define SDL_CALLS(X)                                                                                         \
    X(SDL_Surface*, SDL_CreateRGBSurfaceWithFormatFrom,                                                      \
      (void* pixels, int width, int height, int depth, int pitch, Uint32 format),                            \
      (pixels, width, height, depth, pitch, format))                                                         \
    X(SDL_Cursor*, SDL_CreateSystemCursor, (SDL_SystemCursor id), (id))                                      \
    X(SDL_Window*, SDL_CreateWindow, (const char* title, int x, int y, int w, int h, Uint32 flags),          \
      (title, x, y, w, h, flags))                                                                            \
    X(void, SDL_DestroyWindow, (SDL_Window * window), (window))                                              \
    X(Uint8, SDL_EventState, (Uint32 type, int state), (type, state))                                        \
    X(int, SDL_FillRect, (SDL_Surface * dst, const SDL_Rect* rect, Uint32 color), (dst, rect, color))        \
    X(void, SDL_FreeCursor, (SDL_Cursor * cursor), (cursor))                                                 \
    X(void, SDL_FreeSurface, (SDL_Surface * surface), (surface))                                             \
    X(char*, SDL_GetClipboardText, (), ())                                                                   \
    X(int, SDL_GetCurrentDisplayMode, (int displayIndex, SDL_DisplayMode* mode), (displayIndex, mode))       \
    X(const char*, SDL_GetCurrentVideoDriver, (), ())                                                        \
    X(int, SDL_GetDisplayBounds, (int displayIndex, SDL_Rect* rect), (displayIndex, rect))                   \
    X(int, SDL_GetDisplayDPI, (int displayIndex, float* ddpi, float* hdpi, float* vdpi),                     \
      (displayIndex, ddpi, hdpi, vdpi))                                                                      \
    X(Uint32, SDL_GetGlobalMouseState, (int* x, int* y), (x, y))                                             \
    X(SDL_Window*, SDL_GetKeyboardFocus, (), ())                                                             \
    X(SDL_Keymod, SDL_GetModState, (), ())                                                                   \
    X(Uint64, SDL_GetTicks64, (), ())                                                                        \
    X(int, SDL_GetWindowBordersSize, (SDL_Window * window, int* top, int* left, int* bottom, int* right),    \
      (window, top, left, bottom, right))                                                                    \
    X(Uint32, SDL_GetWindowFlags, (SDL_Window * window), (window))                                           \
    X(SDL_Window*, SDL_GetWindowFromID, (Uint32 id), (id))                                                   \
    X(Uint32, SDL_GetWindowID, (SDL_Window * window), (window))                                              \
    X(void, SDL_GetWindowSize, (SDL_Window * window, int* w, int* h), (window, w, h))                        \
    X(SDL_Surface*, SDL_GetWindowSurface, (SDL_Window * window), (window))                                   \
    X(SDL_bool, SDL_GetWindowWMInfo, (SDL_Window * window, SDL_SysWMinfo * info), (window, info))            \
    X(SDL_bool, SDL_HasEvents, (Uint32 minType, Uint32 maxType), (minType, maxType))                         \
    X(void, SDL_HideWindow, (SDL_Window * window), (window))                                                 \
    X(int, SDL_InitSubSystem, (Uint32 flags), (flags))                                                       \
    X(Uint32, SDL_MapRGB, (const SDL_PixelFormat* format, Uint8 r, Uint8 g, Uint8 b), (format, r, g, b))     \
    X(void, SDL_MaximizeWindow, (SDL_Window * window), (window))                                             \
    X(void, SDL_MinimizeWindow, (SDL_Window * window), (window))                                             \
    X(int, SDL_PeepEvents,                                                                                   \
      (SDL_Event * events, int numevents, SDL_eventaction action, Uint32 minType, Uint32 maxType),           \
      (events, numevents, action, minType, maxType))                                                         \
    X(int, SDL_PollEvent, (SDL_Event * event), (event))                                                      \
    X(void, SDL_QuitSubSystem, (Uint32 flags), (flags))                                                      \
    X(void, SDL_RaiseWindow, (SDL_Window * window), (window))                                                \
    X(SDL_bool, SDL_ResetHint, (const char* name), (name))                                                   \
    X(void, SDL_RestoreWindow, (SDL_Window * window), (window))                                              \
    X(int, SDL_SetClipboardText, (const char* text), (text))                                                 \
    X(void, SDL_SetCursor, (SDL_Cursor * cursor), (cursor))                                                  \
    X(SDL_bool, SDL_SetHint, (const char* name, const char* value), (name, value))                           \
    X(int, SDL_SetSurfaceBlendMode, (SDL_Surface * surface, SDL_BlendMode blendMode), (surface, blendMode))  \
    X(int, SDL_SetWindowInputFocus, (SDL_Window * window), (window))                                         \
    X(int, SDL_SetWindowModalFor, (SDL_Window * modal_window, SDL_Window * parent_window),                   \
      (modal_window, parent_window))                                                                         \
    X(void, SDL_SetWindowPosition, (SDL_Window * window, int x, int y), (window, x, y))                      \
    X(void, SDL_SetWindowSize, (SDL_Window * window, int w, int h), (window, w, h))                          \
    X(void, SDL_SetWindowTitle, (SDL_Window * window, const char* title), (window, title))                   \
    X(void, SDL_ShowWindow, (SDL_Window * window), (window))                                                 \
    X(int, SDL_UpdateWindowSurface, (SDL_Window * window), (window))                                         \
    X(int, SDL_UpperBlit, (SDL_Surface * src, const SDL_Rect* srcrect, SDL_Surface* dst, SDL_Rect* dstrect), \
      (src, srcrect, dst, dstrect))                                                                          \
    X(void, SDL_free, (void* mem), (mem))                                                                    \
    X(char*, SDL_getenv, (const char* name), (name))

namespace platform::backend {

// Opens libSDL2 and finds every call of SDL_CALLS, once; false when the library or any of them
// is missing (the program then has no display backend).
bool OpenSdlLibrary();

}  // namespace platform::backend
