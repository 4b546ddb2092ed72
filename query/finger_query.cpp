/*
 * Splits a typed address into app.queryUser and app.queryHost, then connects to that host and
 * sends the Finger request line. StartFinger takes its input from these shared fields, so they
 * must be filled before it runs. The reply comes in later through WM_SOCKET_EVENT.
 */
#include "query/finger_query.h"

#include <cstring>

#include "platform/strings.h"
#include "platform/window.h"
#include "query/connection.h"
#include "shell/app_state.h"
#include "shell/command_ids.h"
#include "shell/status_line.h"
#include "shell/toolbar.h"

void SplitFingerAddress(LPSTR text) {
    if (text[0] == '\0') {
        // Only the host is cleared; queryUser keeps its old value, but StartFinger stops at an
        // empty host before reading it.
        app.queryHost[0] = '\0';
        return;
    }
    // Cutting at the last "@" keeps earlier ones in the user part: "user@one@two" gives user
    // "user@one" and host "two".
    char* at = std::strrchr(text, '@');
    if (at == nullptr) {
        app.queryUser[0] = '\0';
        platform::CopyText(app.queryHost, text);
        return;
    }
    *at = '\0';
    platform::CopyText(app.queryHost, at + 1);
    platform::CopyText(app.queryUser, text);
}

int StartFinger() {
    SendMessage(app.hMainWindow, WM_COMMAND, CMD_CLEAR, MAKELPARAM(app.hPane, 0));
    if (app.queryHost[0] == '\0') {
        SetStatusText("No host specified");
        platform::CopyText(app.queryTitle, "Kestrova");
        app.busy = 0;
        return -1;
    }
    platform::FormatText(app.queryTitle, "Kestrova (Finger - %s)", app.queryHost.data());
    app.sock = ConnectToService(app.queryHost.data(), "finger", 79, "tcp");
    if (app.sock == INVALID_SOCKET) {
        app.busy = 0;
        SetToolbarState(1);
        return -1;
    }
    if (app.modeFlags & MODE_LONG) SendText("/W ");
    // While the watch is on, the host is asked for its list of users and the name is looked
    // for in the reply.
    if (app.queryUser[0] != '\0' && !(app.modeFlags & MODE_NOTIFY)) SendText(app.queryUser.data());
    SendText("\r\n");
    // Armed only after the request is sent, because WSAAsyncSelect makes the socket non-blocking.
    WSAAsyncSelect(app.sock, app.hMainWindow, WM_SOCKET_EVENT, SOCKET_EVENT_MASK);
    return 0;
}
