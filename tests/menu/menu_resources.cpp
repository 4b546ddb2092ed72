/*
 * Gives the menu tests a window that records its menu messages, and the menu and accelerator table
 * that are loaded by name. Commands and menu-init messages go from the window procedure into two
 * static lists, which the tests read and clear through references. The lists are shared by all
 * windows of the class and outlive them, so a test must clear them before it counts.
 */
#include "tests/menu/menu_resources.h"

#include "platform/menu.h"
#include "platform/resources.h"
#include "tests/dialog/platform_test_main.h"

namespace {

LRESULT TestWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_COMMAND) {
        ReceivedCommands().emplace_back(wParam, lParam);
        return 0;
    }
    // Unlike WM_COMMAND, these are only noted and still get their default handling.
    if (msg == WM_INITMENU || msg == WM_INITMENUPOPUP) ReceivedMenuInits().push_back(msg);
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

std::vector<std::pair<WPARAM, LPARAM>>& ReceivedCommands() {
    static std::vector<std::pair<WPARAM, LPARAM>> commands;
    return commands;
}

std::vector<UINT>& ReceivedMenuInits() {
    static std::vector<UINT> messages;
    return messages;
}

HWND CreateMenuTestWindow() {
    // Registration runs on the first call only, and its result is kept: after a failure every
    // later call returns 0 as well.
    static const bool registered = [] {
        WNDCLASS wc;
        wc.lpfnWndProc = TestWindowProc;
        wc.lpszMenuName = "TESTMENU";
        wc.lpszClassName = "MENUTEST";
        return RegisterClass(&wc) != 0;
    }();
    if (!registered) return 0;
    return CreateWindow("MENUTEST", "Menu test", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, 0, 0, 0,
                        nullptr);
}

const ResourceModule& TestResources() {
    static const ResourceModule resources{
        "MENUTEST",
        {},
        {{ResourceName("TESTMENU"),
          {
              {"&File",
               0,
               MF_POPUP,
               {{"&Open\tCtrl+O", 100, 0, {}}, {nullptr, 0, MF_SEPARATOR, {}}, {"E&xit", 105, 0, {}}}},
              {"&Edit", 0, MF_POPUP, {{"&Copy\tCtrl+C", 201, 0, {}}, {"&Find\tF3", 204, 0, {}}}},
              {"&Help", 0, MF_POPUP | MF_HELP, {{"&About", 906, 0, {}}}},
          }}},
        {{ResourceName("TESTKEYS"),
          {{FVIRTKEY, VK_F3, 204},
           {FALT, 'n', 101},
           {0, 3, 201},
           {FVIRTKEY | FSHIFT, VK_F5, 300},
           {FVIRTKEY, VK_F10, 310}}}},
        {},
        {},
    };
    return resources;
}
