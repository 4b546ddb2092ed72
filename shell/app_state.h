// The client's one global record and the numbers every part of the client shares.
#pragma once

#include <array>

#include "platform/gdi.h"
#include "platform/types.h"
#include "platform/window.h"
#include "platform/winsock.h"

// modeFlags bits
constexpr WORD MODE_FINGER_ARG = 0x01;
constexpr WORD MODE_WHOIS_ARG = 0x02;
constexpr WORD MODE_LONG = 0x04;
constexpr WORD MODE_NOTIFY = 0x10;
constexpr WORD MODE_SAVE_ON_CLOSE = 0x20;

constexpr UINT WM_SOCKET_EVENT = WM_USER + 1;
constexpr long SOCKET_EVENT_MASK = FD_READ | FD_CLOSE;
constexpr UINT NOTIFY_TIMER_ID = 10101;

constexpr int QUERY_FINGER = 0;
constexpr int QUERY_WHOIS = 1;
constexpr int QUERY_NONE = -1;

constexpr std::size_t QUERY_TEXT_SIZE = 256;
constexpr std::size_t QUERY_TITLE_SIZE = 326;

// The main window's placement in dialog units, and the history switch (section [kestrova]).
struct WindowSettingsRecord {
    short left = 20;
    short top = 20;
    short right = 280;   // the width, not the right edge
    short bottom = 175;  // the height, not the bottom edge
    short history = 1;
};

struct AppState {
    HINSTANCE hInstance = 0;
    HWND hMainWindow = 0;
    HACCEL hAccelerators = 0;
    WSADATA wsaData;
    short baseX = 0;
    short baseY = 0;

    HWND hPane = 0;
    HGLOBAL hPaneMemory = 0;
    HWND hFingerButton = 0;
    HWND hWhoIsButton = 0;
    HWND hAddBkButton = 0;
    HWND hClearButton = 0;
    HWND hCancelButton = 0;
    HCURSOR hWaitCursor = 0;
    HBRUSH hGreyBrush = 0;
    HFONT hStatusFont = 0;
    short border = 0;
    short bandHeight = 0;
    HWND hFindDialog = 0;
    UINT findMessage = 0;

    WORD busy = 0;
    WORD paneCommandsOff = 1;
    WORD modeFlags = 0;
    short queryKind = QUERY_FINGER;
    SOCKET sock = 0;  // INVALID_SOCKET after a close; 0 also means none
    DWORD bytesReceived = 0;
    short notifyMinutes = 0;
    short notifyElapsed = 0;
    WORD watchTimerStarted = 0;

    std::array<char, QUERY_TEXT_SIZE> queryUser{};
    std::array<char, QUERY_TEXT_SIZE> queryHost{};
    std::array<char, QUERY_TEXT_SIZE> savePath{};
    std::array<char, QUERY_TITLE_SIZE> queryTitle{};
    WindowSettingsRecord WindowSettings;
    short trackPlacement = 1;  // while non-zero, moves and size changes update WindowSettings
    LOGFONT paneFont{};        // the pane's font as stored in section [font]
    HFONT hPaneFont = 0;

    // A command-line query that nobody watches ends the program with this status.
    WORD exitAfterQuery = 0;
    int exitStatus = 0;
};

extern AppState app;

inline bool QuerySocketOpen() {
    return app.sock != 0 && app.sock != INVALID_SOCKET;
}
