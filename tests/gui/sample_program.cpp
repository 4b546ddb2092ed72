// A small program for the GUI tests: a main window "Sample" at a fixed place with an edit field
// and a "Done" button. It prints where its client area is on the screen; Done prints the
// field's text and closes the window; the title counts the characters typed, so that a test
// sees keys arrive.
#include <cstdio>

#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/program.h"
#include "platform/strings.h"
#include "platform/window.h"

namespace {

constexpr int kEditId = 2;
constexpr int kDoneId = 1;

LRESULT SAMPLEPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_CREATE:
            CreateWindow("EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 10, 10,
                         200, 24, hwnd, static_cast<HMENU>(kEditId), 0, nullptr);
            CreateWindow("BUTTON", "&Done", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 10, 50, 80,
                         26, hwnd, static_cast<HMENU>(kDoneId), 0, nullptr);
            return 0;
        case WM_SETFOCUS: SetFocus(GetDlgItem(hwnd, kEditId)); return 0;
        case WM_COMMAND:
            if (wParam == kEditId && HIWORD(lParam) == EN_CHANGE) {
                std::array<char, 64> title;
                platform::FormatText(title, "Sample %d", GetWindowTextLength(GetDlgItem(hwnd, kEditId)));
                SetWindowText(hwnd, title.data());
            }
            if (wParam == kDoneId) {
                std::array<char, 256> text{};
                GetWindowText(GetDlgItem(hwnd, kEditId), text.data(), static_cast<int>(text.size()));
                std::printf("%s\n", text.data());
                std::fflush(stdout);
                DestroyWindow(hwnd);
            }
            return 0;
        case WM_DESTROY: PostQuitMessage(0); return 0;
        default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

int WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
    WNDCLASS wc;
    wc.lpfnWndProc = SAMPLEPROC;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = "SAMPLE";
    RegisterClass(&wc);
    HWND hwnd =
        CreateWindow("SAMPLE", "Sample", WS_OVERLAPPEDWINDOW, 50, 40, 300, 200, 0, 0, instance, nullptr);
    ShowWindow(hwnd, show);
    UpdateWindow(hwnd);
    POINT client{0, 0};
    ClientToScreen(hwnd, &client);
    std::printf("client %d %d\n", client.x, client.y);
    std::fflush(stdout);
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return static_cast<int>(msg.wParam);
}

const ResourceModule kSampleResources{"SAMPLE", {}, {}, {}, {}, {}};

}  // namespace

int main(int argc, char** argv) {
    return platform::RunProgram(argc, argv, kSampleResources, WinMain);
}
