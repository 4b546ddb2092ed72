/*
 * Handles what happens to the main window: WNDPROC sends each message to a small handler, and
 * OnCommand looks menu and button commands up in one table. The handlers share the global app,
 * which holds the window handles, the busy and mode flags and the drawing objects. OnCreate fills
 * in the handles and objects that later messages use, and OnDestroy saves the settings, releases
 * the drawing objects and ends the message loop. Messages without a handler go to DefWindowProc.
 */
#include "main_window/main_window.h"

#include <iterator>

#include "platform/controls.h"
#include "platform/ctl3d.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/memory.h"
#include "platform/menu.h"
#include "platform/window.h"
#include "query/connection.h"
#include "query/finger_dialog.h"
#include "query/watch.h"
#include "query/whois_dialog.h"
#include "settings/about_and_help.h"
#include "settings/address_book.h"
#include "settings/pane_font.h"
#include "settings/save_and_print.h"
#include "settings/setup_dialog.h"
#include "shell/app_state.h"
#include "shell/command_ids.h"
#include "shell/output_pane.h"
#include "shell/status_line.h"
#include "shell/toolbar.h"
#include "shell/window_settings.h"

namespace {

// A running query or an active watch blocks new ones. The watch counts even between its queries,
// when busy is 0.
bool QueriesRefused() {
    return app.busy != 0 || (app.modeFlags & MODE_NOTIFY) != 0;
}

void OpenFingerCommand() {
    if (QueriesRefused()) return;
    // Reset before the dialog opens, because DialogBox does not return until the dialog is closed.
    app.bytesReceived = 0;
    DialogBox(app.hInstance, "DLGFINGER", app.hMainWindow, FINGERDLGPROC);
}

void OpenWhoisCommand() {
    if (QueriesRefused()) return;
    app.bytesReceived = 0;
    DialogBox(app.hInstance, "DLGWHOIS", app.hMainWindow, WHOISDLGPROC);
}

void PrintCommand() {
    PrintPane(app.hInstance, app.hMainWindow, app.hPane);
}
void SaveAsCommand() {
    SaveAs(app.hMainWindow);
}
void ExitCommand() {
    // WNDPROC has no case for WM_CLOSE, so DefWindowProc destroys the window and OnDestroy runs,
    // just as when the user closes it.
    SendMessage(app.hMainWindow, WM_CLOSE, 0, 0);
}
void FontCommand() {
    ChoosePaneFont(app.hPane);
    ApplyPaneFont(app.hPane);
}

// Flips the pane's menu items and the Clear button together; paneCommandsOff remembers which way
// the next call goes.
void TogglePaneCommands() {
    HMENU menu = GetMenu(app.hMainWindow);
    int count = static_cast<int>(std::size(PANE_COMMAND_IDS));
    if (app.paneCommandsOff == 1) {
        SetMenuItems(menu, count, PANE_COMMAND_IDS, MF_ENABLED);
        // An edit control reports one line even when it is empty, so with a count of 1 the button
        // is left as it is.
        if (SendMessage(app.hPane, EM_GETLINECOUNT, 0, 0) != 1) EnableWindow(app.hClearButton, TRUE);
        app.paneCommandsOff = 0;
    } else {
        SetMenuItems(menu, count, PANE_COMMAND_IDS, MF_GRAYED);
        EnableWindow(app.hClearButton, FALSE);
        app.paneCommandsOff = 1;
    }
}

// Brings the toolbar in line with the test that the Finger and WhoIs commands make, so it stays
// off for as long as a watch is active.
void RefreshToolbar() {
    SetToolbarState(QueriesRefused() ? 0 : 1);
}

// Handlers take no arguments and return nothing; they find what they need in app.
struct Command {
    UINT id;
    void (*run)();
};

// A menu item and its toolbar button have separate ids but share a handler. To add a command, add
// a row; the first row with a matching id is used.
constexpr Command COMMANDS[] = {
    {CMD_FINGER, OpenFingerCommand},
    {CMD_FINGER_BUTTON, OpenFingerCommand},
    {CMD_WHOIS, OpenWhoisCommand},
    {CMD_WHOIS_BUTTON, OpenWhoisCommand},
    {CMD_ADDRESS_BOOK, OpenAddressBook},
    {CMD_ADDBK_BUTTON, OpenAddressBook},
    {CMD_PRINT, PrintCommand},
    {CMD_SAVE_AS, SaveAsCommand},
    {CMD_EXIT, ExitCommand},
    {CMD_COPY, CopyPane},
    {CMD_CLEAR, ClearPane},
    {CMD_CLEAR_BUTTON, ClearPane},
    {CMD_SELECT_ALL, SelectAllPane},
    {CMD_FIND_TEXT, ShowFindDialog},
    {CMD_FONT, FontCommand},
    {CMD_SETUP, OpenSetupDialog},
    {CMD_HELP_INDEX, ShowHelpIndex},
    {CMD_HELP_COMMANDS, ShowHelpIndex},
    {CMD_HELP_USING, ShowHelpOnHelp},
    {CMD_ABOUT, OpenAboutBox},
    {CMD_CANCEL_BUTTON, CancelQuery},
    {CMD_TOGGLE_PANE_COMMANDS, TogglePaneCommands},
    {CMD_REFRESH_TOOLBAR, RefreshToolbar},
};

// The whole wParam is compared, so it has to hold the bare command id with nothing packed into its
// upper bits.
LRESULT OnCommand(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    for (const Command& command : COMMANDS) {
        if (command.id == wParam) {
            command.run();
            return 0;
        }
    }
    return DefWindowProc(hwnd, WM_COMMAND, wParam, lParam);
}

LRESULT OnCreate(HWND hwnd) {
    // WM_CREATE arrives while CreateWindow is still running, so the handle is stored here for code
    // that needs it before CreateMainWindow gets it back.
    app.hMainWindow = hwnd;
    app.hWaitCursor = LoadCursor(0, IDC_WAIT);
    app.hGreyBrush = CreateSolidBrush(RGB(192, 192, 192));
    InitStatusLine(hwnd);
    app.notifyElapsed = 0;
    // Dialog procedures need no instances on this platform (MakeProcInstance returns them).
    app.hPaneMemory = GlobalAlloc(GHND, PANE_TEXT_STORE_SIZE);
    // If the allocation fails, the program's own instance is used instead; ShutdownApplication
    // compares the two so that it never frees the instance.
    if (app.hPaneMemory == 0) app.hPaneMemory = app.hInstance;
    CreatePaneAndToolbar(hwnd, app.hInstance, app.hPaneMemory);
    EnableWindow(app.hClearButton, FALSE);
    SetMenuItems(GetMenu(hwnd), static_cast<int>(std::size(PANE_COMMAND_IDS)), PANE_COMMAND_IDS, MF_GRAYED);
    SetToolbarState(1);
    ReadPaneFont(app.hPane);
    app.findMessage = RegisterWindowMessage("commdlg_FindReplace");
    return 0;
}

// The pane still exists at this point, since child windows are destroyed after their parent's
// WM_DESTROY. Its text store is therefore left for ShutdownApplication, which runs after the
// message loop.
LRESULT OnDestroy(HWND hwnd) {
    WriteWindowSettings();
    if (app.watchTimerStarted) KillTimer(hwnd, NOTIFY_TIMER_ID);
    DeleteObject(app.hStatusFont);
    DeleteObject(app.hGreyBrush);
    if (app.hPaneFont != 0) DeleteObject(app.hPaneFont);
    PostQuitMessage(0);
    return 0;
}

LRESULT OnMove(HWND hwnd) {
    CaptureWindowPlacement(hwnd);
    return 0;
}

LRESULT OnSize(HWND hwnd, WPARAM sizeType, LPARAM lParam) {
    // Only a normal window's place is tracked. The flag is set before the capture below, so it
    // already describes the new state.
    app.trackPlacement = (sizeType == SIZE_MINIMIZED || sizeType == SIZE_MAXIMIZED) ? 0 : 1;
    CaptureWindowPlacement(hwnd);
    int width = LOWORD(static_cast<std::uintptr_t>(lParam));
    int height = HIWORD(static_cast<std::uintptr_t>(lParam));
    // One band stays free above the pane and one below: with a height of 400 and bands of 30, the
    // pane starts at 30 and is 340 high.
    MoveWindow(app.hPane, 0, app.bandHeight, width, height - 2 * app.bandHeight, TRUE);
    return 0;
}

LRESULT OnSysCommand(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    // The system uses the low four bits of this wParam itself, so they are masked off before
    // comparing.
    UINT command = static_cast<UINT>(wParam) & 0xFFF0;
    // OnMove captures the placement without setting the flag, so it is cleared before the default
    // handling moves the window.
    if (command == SC_MINIMIZE || command == SC_MAXIMIZE) app.trackPlacement = 0;
    return DefWindowProc(hwnd, WM_SYSCOMMAND, wParam, lParam);
}

LRESULT OnPaint(HWND hwnd) {
    PAINTSTRUCT ps;
    // BeginPaint also marks the area as painted; without it WM_PAINT would keep coming.
    HDC dc = BeginPaint(hwnd, &ps);
    PaintStatusBand(hwnd, dc);
    PaintToolbarBand(hwnd, dc);
    EndPaint(hwnd, &ps);
    RepaintToolbarButtons();
    return 0;
}

LRESULT OnSysColorChange(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    Ctl3dColorChange();
    return DefWindowProc(hwnd, WM_SYSCOLORCHANGE, wParam, lParam);
}

// The high word of lParam tells the kind of control. Static text gets a background colour equal to
// the grey brush returned, so no box shows behind the letters. The brush stays owned by app.
LRESULT OnCtlColor(WPARAM wParam, LPARAM lParam) {
    HDC dc = static_cast<HDC>(wParam);
    switch (HIWORD(static_cast<std::uintptr_t>(lParam))) {
        case CTLCOLOR_BTN: SelectObject(dc, GetStockObject(ANSI_VAR_FONT)); return 0;
        case CTLCOLOR_STATIC:
            SelectObject(dc, GetStockObject(ANSI_VAR_FONT));
            SetBkColor(dc, RGB(192, 192, 192));
            return app.hGreyBrush;
        default: return 0;
    }
}

LRESULT OnSetCursor(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    if (app.busy == 0) return DefWindowProc(hwnd, WM_SETCURSOR, wParam, lParam);
    SetCursor(app.hWaitCursor);
    // TRUE says the cursor has been set; default handling would put the class arrow back.
    return TRUE;
}

LRESULT OnTimer(WPARAM timerId) {
    if (timerId == NOTIFY_TIMER_ID) OnWatchTimer();
    return 0;
}

}  // namespace

LRESULT WNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE: return OnCreate(hwnd);
        case WM_DESTROY: return OnDestroy(hwnd);
        case WM_MOVE: return OnMove(hwnd);
        case WM_SIZE: return OnSize(hwnd, wParam, lParam);
        case WM_SYSCOMMAND: return OnSysCommand(hwnd, wParam, lParam);
        case WM_PAINT: return OnPaint(hwnd);
        case WM_SYSCOLORCHANGE: return OnSysColorChange(hwnd, wParam, lParam);
        case WM_CTLCOLOR: return OnCtlColor(wParam, lParam);
        case WM_SETCURSOR: return OnSetCursor(hwnd, wParam, lParam);
        case WM_TIMER: return OnTimer(wParam);
        case WM_SOCKET_EVENT: return OnSocketEvent(wParam, lParam);
        case WM_COMMAND: return OnCommand(hwnd, wParam, lParam);
        default: break;
    }
    // The Find message number is known only at run time, so it cannot be a case label.
    // Registration gives 0 on failure, and 0 is also WM_NULL, hence the second test.
    if (message == app.findMessage && app.findMessage != 0) return OnFindMessage(lParam);
    return DefWindowProc(hwnd, message, wParam, lParam);
}

void SetMenuItems(HMENU menu, int count, const UINT* ids, UINT flag) {
    for (int i = 0; i < count; ++i) EnableMenuItem(menu, ids[i], MF_BYCOMMAND | flag);
}
