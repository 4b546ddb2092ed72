// A window class whose procedure records the messages it gets, for tests of the window manager.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/window.h"

namespace coretest {

struct Seen {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Everything every recorder window has received, in order.
std::vector<Seen>& Log();
// Messages of one kind in the log, as (window, message) pairs.
std::vector<std::pair<HWND, UINT>> Only(std::initializer_list<UINT> messages);
// Per-window answers that replace the default handling of a message.
using Handler = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>;
void Handle(HWND hwnd, UINT message, Handler handler);
// Handlers for windows not yet created (WM_CREATE), keyed by the class's window text.
void HandleForText(const std::string& text, UINT message, Handler handler);

// "Recorder" (no cursor, white background) and "RecorderIBeam" (I-beam cursor, double clicks).
void RegisterRecorderClasses();
HWND MakeTopLevel(const char* text = "Top", DWORD style = WS_OVERLAPPEDWINDOW, RECT r = {40, 40, 600, 390});
HWND MakeChild(HWND parent, int id, RECT r, DWORD style = WS_VISIBLE, const char* className = "Recorder");

// Runs everything waiting (posted messages, paints, due timers, input) without blocking.
void Drain();
// Destroys every top-level window and forgets the log and handlers.
void Reset();

}  // namespace coretest
