/*
 * Brings the program up, runs its message loop and takes it down again. WinMain starts Winsock,
 * registers the window class and creates the window, in that order, and each failure undoes what
 * was started before it. The command line is applied only once the window exists, and the loop
 * then runs until WM_QUIT. The steps return 1 for success and 0 for failure.
 */
#include "main_window/win_main.h"

#include "main_window/command_line.h"
#include "main_window/main_window.h"
#include "main_window/unseen_start.h"
#include "platform/ctl3d.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/memory.h"
#include "platform/menu.h"
#include "platform/program.h"
#include "platform/window.h"
#include "platform/winsock.h"
#include "shell/app_state.h"
#include "shell/unattended_query.h"
#include "shell/window_settings.h"

int StartWinsock() {
    // 0x0101 asks for Winsock version 1.1.
    if (WSAStartup(0x0101, &app.wsaData) == 0) return 1;
    MessageBox(0, "WSAStartup Failed", "KESTROVA - Error", MB_ICONEXCLAMATION);
    return 0;
}

int RegisterMainClass(HINSTANCE instance, HINSTANCE previousInstance) {
    // A previous instance gives 0, which WinMain treats as a failure, so a second copy ends here.
    if (previousInstance != 0) return 0;
    WNDCLASS wc;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = WNDPROC;
    wc.hInstance = instance;
    wc.hIcon = LoadIcon(instance, "KESTROVA");
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszMenuName = "MNUQUARN";
    wc.lpszClassName = "KESTROVA";
    return RegisterClass(&wc);
}

int CreateMainWindow(HINSTANCE instance, int showCommand) {
    app.hInstance = instance;
    Ctl3dRegister(instance);
    Ctl3dAutoSubclass(instance);
    ReadWindowSettings();
    // The base units turn the stored placement into pixels, so they are read before
    // PlacementToWindowRect is called.
    LONG units = GetDialogBaseUnits();
    app.baseX = static_cast<short>(LOWORD(static_cast<DWORD>(units)));
    app.baseY = static_cast<short>(HIWORD(static_cast<DWORD>(units)));
    RECT placement = PlacementToWindowRect(app.WindowSettings, app.baseX, app.baseY);
    // A stored placement that does not suit the present screen is replaced by the default and
    // converted again.
    if (!UsableWindowRect(placement, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN))) {
        UseDefaultPlacement();
        placement = PlacementToWindowRect(app.WindowSettings, app.baseX, app.baseY);
    }
    // OnCreate runs inside this call, so app.hInstance and the settings must be in place before
    // it.
    app.hMainWindow = CreateWindow("KESTROVA", "Kestrova", WS_OVERLAPPEDWINDOW, placement.left, placement.top,
                                   placement.right - placement.left, placement.bottom - placement.top, 0, 0,
                                   instance, nullptr);
    if (app.hMainWindow == 0) return 0;
    ShowWindow(app.hMainWindow, showCommand);
    UpdateWindow(app.hMainWindow);
    return 1;
}

// Needs a successful StartWinsock, which WSACleanup balances. A store equal to hInstance marks a
// failed allocation and is not freed.
void ShutdownApplication(HINSTANCE instance) {
    // The pane's text store outlives the pane, which keeps its text in it until destroyed.
    if (app.hPaneMemory != 0 && app.hPaneMemory != app.hInstance) GlobalFree(app.hPaneMemory);
    app.hPaneMemory = 0;
    Ctl3dUnregister(instance);
    WSACleanup();
}

int WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand) {
    // Without a window and without a query the program would wait unseen for ever.
    if (platform::HeadlessByDefault() && !CommandLineStartsQuery(commandLine ? commandLine : "")) {
        ExplainNoDisplay();
        return EXIT_NO_DISPLAY;
    }
    if (!StartWinsock()) return 0;
    if (!RegisterMainClass(instance, previousInstance)) {
        WSACleanup();
        return 0;
    }
    if (!CreateMainWindow(instance, showCommand)) {
        ShutdownApplication(instance);
        return 0;
    }
    app.hAccelerators = LoadAccelerators(instance, "KESTROVA");
    if (app.hAccelerators == 0)
        MessageBox(0, "Accelerator Load Failed", "KESTROVA - Error", MB_ICONEXCLAMATION);
    bool startsQuery = commandLine != nullptr && CommandLineStartsQuery(commandLine);
    if (commandLine != nullptr && commandLine[0] != '\0') ParseCommandLine(commandLine);
    // A watch runs until it is stopped; a single query nobody watches ends the program with it
    // (a start that failed has ended already).
    if (startsQuery && !(app.modeFlags & MODE_NOTIFY) && ArmUnattendedEnd() && app.busy == 0)
        EndUnattendedQuery(true);

    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) {
        // The Find dialog is modeless, so its Tab, Enter and Escape keys are handled here, ahead
        // of the accelerators that could otherwise take them.
        if (app.hFindDialog != 0 && IsDialogMessage(app.hFindDialog, &msg)) continue;
        if (app.hAccelerators != 0 && TranslateAccelerator(app.hMainWindow, app.hAccelerators, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    ShutdownApplication(instance);
    // OnDestroy posts 0 as the quit code, so a failure recorded in exitStatus takes precedence.
    return app.exitStatus != 0 ? app.exitStatus : static_cast<int>(msg.wParam);
}
