// A top-level window that hosts the controls under test and records what they tell it.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/controls.h"
#include "platform/window.h"

namespace controltest {

struct Notification {
    int id;
    UINT code;
};

class ControlHost {
public:
    ControlHost();
    ~ControlHost();
    HWND Window() const { return window_; }

    HWND Make(const char* className, const char* text, DWORD style, int id, int width = 200, int height = 24);

    // Notifications (WM_COMMAND) received since the last call.
    std::vector<Notification> TakeNotifications();
    bool Heard(int id, UINT code);
    // Controls that asked for colours (WM_CTLCOLOR) since the last call.
    std::vector<HWND> TakeColourRequests();

private:
    HWND window_ = 0;
};

// Text of a window through WM_GETTEXT.
std::string TextOf(HWND hwnd);
void Pump();
// Runs a driver command (keys, typing) and lets the program handle what it produced.
void Drive(const char* command);

}  // namespace controltest
