#include "query/whois_query.h"

#include "platform/strings.h"
#include "platform/window.h"
#include "query/connection.h"
#include "shell/app_state.h"
#include "shell/command_ids.h"
#include "shell/toolbar.h"

int StartWhois(LPCSTR query, LPCSTR host) {
    SendMessage(app.hMainWindow, WM_COMMAND, CMD_CLEAR, MAKELPARAM(app.hPane, 0));
    app.sock = ConnectToService(host, "whois", 43, "tcp");
    if (app.sock == INVALID_SOCKET) {
        app.busy = 0;
        SetToolbarState(1);
        return -1;
    }
    platform::FormatText(app.queryTitle, "Kestrova (WhoIs - %s)", query);
    SendText(query);
    SendText("\r\n");
    WSAAsyncSelect(app.sock, app.hMainWindow, WM_SOCKET_EVENT, SOCKET_EVENT_MASK);
    return 0;
}
