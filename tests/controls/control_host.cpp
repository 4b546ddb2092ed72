/*
 * Provides the parent window for the control tests and records the WM_COMMAND and WM_CTLCOLOR
 * messages that controls send to it. The two record lists are shared by the whole process rather
 * than kept per host, so the constructor empties them, and the Take calls hand over what has
 * gathered and leave them empty.
 */
#include "tests/controls/control_host.h"

#include "platform/testing/driver.h"

namespace controltest {
namespace {

std::vector<Notification> notifications;
std::vector<HWND> colourRequests;

LRESULT HostProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_COMMAND:
            // The id comes in wParam and the notification code in the high word of lParam, the
            // 16-bit Windows packing.
            notifications.push_back(
                Notification{static_cast<int>(wParam), HIWORD(static_cast<std::uintptr_t>(lParam))});
            return 0;
        case WM_CTLCOLOR:
            colourRequests.push_back(static_cast<HWND>(LOWORD(static_cast<std::uintptr_t>(lParam))));
            return 0;
        default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

void RegisterHost() {
    // A window class name can be registered only once, while every test builds its own host.
    static bool registered = false;
    if (registered) return;
    WNDCLASS wc;
    wc.lpfnWndProc = HostProc;
    wc.hbrBackground = static_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = "ControlHost";
    RegisterClass(&wc);
    registered = true;
}

}  // namespace

ControlHost::ControlHost() {
    RegisterHost();
    window_ = CreateWindow("ControlHost", "Host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 500, 400, 0, 0, 0,
                           nullptr);
    // Cleared after CreateWindow, so that nothing recorded for an earlier host or during creation
    // counts in this test.
    notifications.clear();
    colourRequests.clear();
}

ControlHost::~ControlHost() {
    DestroyWindow(window_);
}

HWND ControlHost::Make(const char* className, const char* text, DWORD style, int id, int width, int height) {
    HWND control = CreateWindow(className, text, WS_CHILD | WS_VISIBLE | style, 10, 10, width, height,
                                window_, static_cast<HMENU>(id), 0, nullptr);
    // Drops what the control sent while being created, and also anything earlier that has not been
    // taken; colour requests stay.
    notifications.clear();
    return control;
}

std::vector<Notification> ControlHost::TakeNotifications() {
    return std::exchange(notifications, {});
}

bool ControlHost::Heard(int id, UINT code) {
    for (const Notification& n : notifications)
        if (n.id == id && n.code == code) return true;
    return false;
}

std::vector<HWND> ControlHost::TakeColourRequests() {
    return std::exchange(colourRequests, {});
}

std::string TextOf(HWND hwnd) {
    int length = GetWindowTextLength(hwnd);
    // One byte more than the length, for the terminator GetWindowText writes; the resize below
    // then trims to the count really copied.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    int got = GetWindowText(hwnd, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(got));
    return text;
}

void Pump() {
    platform::driver::Pump();
}

void Drive(const char* command) {
    platform::driver::Run(command);
    Pump();
}

}  // namespace controltest
