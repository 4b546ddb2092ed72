#include "query/connection.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/strings.h"
#include "platform/window.h"
#include "query/error_texts.h"
#include "query/reply_conversion.h"
#include "query/watch.h"
#include "shell/app_state.h"
#include "shell/command_ids.h"
#include "shell/output_pane.h"
#include "shell/status_line.h"

namespace {

// A host name of 255 characters fits the stage texts whole; the status line cuts them.
using StageText = std::array<char, 300>;

void ShowStage(LPCSTR format, LPCSTR host) {
    StageText text{};
    platform::FormatText(text.data(), text.size(), format, host);
    SetStatusText(text.data());
}

WORD LastError() {
    return static_cast<WORD>(WSAGetLastError());
}

void CloseQuerySocket() {
    closesocket(app.sock);
    app.sock = INVALID_SOCKET;
}

// What every end of a received reply does: the socket goes, the window leaves its busy state.
void EndReception() {
    CloseQuerySocket();
    app.busy = 0;
    SendMessage(app.hMainWindow, WM_SETCURSOR, app.hMainWindow, 0);
    SetWindowText(app.hMainWindow, app.queryTitle.data());
}

// The save-on-close option writes what the pane holds once, whether the reply ended in a close
// or in a failed receive.
void SavePendingReply() {
    if (!(app.modeFlags & MODE_SAVE_ON_CLOSE)) return;
    SavePaneToFile(app.savePath.data());
    app.modeFlags &= static_cast<WORD>(~MODE_SAVE_ON_CLOSE);
}

void OnConnectionClosed() {
    EndReception();
    SetStatusText("Connection Closed.");
    PostMessage(app.hMainWindow, WM_COMMAND, CMD_REFRESH_TOOLBAR, 0);
    SavePendingReply();
    if (app.queryKind == QUERY_FINGER && (app.modeFlags & MODE_NOTIFY) && CheckLoggedIn()) {
        KillTimer(app.hMainWindow, NOTIFY_TIMER_ID);
        app.notifyElapsed = 0;
    }
    app.queryKind = QUERY_NONE;
}

// A receive that failed because the connection is gone (a reset, for one) ends the query like
// a close, with the error in words, and the save-on-close option still writes what arrived;
// the watch does not examine a broken reply. A receive that would only block leaves everything
// as it is.
void OnReceiveFailed(WORD error, bool closeEvent) {
    if (error == WSAEWOULDBLOCK) return;
    // FD_CLOSE has already turned the pane commands on; a failure seen on FD_READ does it here.
    if (!closeEvent && app.paneCommandsOff == 1) {
        PostMessage(app.hMainWindow, WM_COMMAND, CMD_TOGGLE_PANE_COMMANDS, 0);
    }
    EndReception();
    ReportSocketError(error, "Recv()");
    SavePendingReply();
    PostMessage(app.hMainWindow, WM_COMMAND, CMD_REFRESH_TOOLBAR, 0);
    app.queryKind = QUERY_NONE;
}

void OnBlockReceived(short count) {
    app.bytesReceived += static_cast<DWORD>(count);
    std::array<char, 64> text{};
    platform::FormatText(text, "Finger - Received %lu bytes.", static_cast<unsigned long>(app.bytesReceived));
    SetWindowText(app.hMainWindow, text.data());
    SetStatusText(text.data());
}

}  // namespace

SOCKET ConnectToService(LPCSTR host, LPCSTR service, u_short fallbackPort, LPCSTR protocol) {
    sockaddr_in address;
    std::memset(&address, 0, sizeof address);
    address.sin_family = AF_INET;
    servent* entry = getservbyname(service, protocol);
    address.sin_port = entry != nullptr ? static_cast<u_short>(entry->s_port) : htons(fallbackPort);

    ShowStage("Resolving %s", host);
    std::uint32_t dotted = inet_addr(host);
    if (dotted != INADDR_NONE) {
        address.sin_addr.s_addr = dotted;
    } else {
        hostent* found = gethostbyname(host);
        if (found == nullptr) {
            ReportSocketError(LastError(), "gethostbyname()");
            return INVALID_SOCKET;
        }
        std::size_t length = static_cast<std::size_t>(found->h_length);
        if (length > sizeof address.sin_addr) length = sizeof address.sin_addr;
        std::memcpy(&address.sin_addr, found->h_addr_list[0], length);
    }

    ShowStage("Connecting to %s", host);
    protoent* protocolEntry = getprotobyname(protocol);
    int protocolNumber = protocolEntry != nullptr ? protocolEntry->p_proto : 0;
    int type = std::strcmp(protocol, "udp") == 0 ? SOCK_DGRAM : SOCK_STREAM;
    SOCKET s = socket(AF_INET, type, protocolNumber);
    if (s == INVALID_SOCKET) {
        ReportSocketError(LastError(), "Socket()");
        return INVALID_SOCKET;
    }
    if (connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        WORD error = LastError();
        closesocket(s);
        ReportSocketError(error, "Connect()");
        return INVALID_SOCKET;
    }
    ShowStage("Connected to %s", host);
    return s;
}

short ReceiveBlock(HWND) {
    static char block[RECEIVE_BUFFER_SIZE];
    static char converted[ConvertedCapacity(RECEIVE_BUFFER_SIZE)];
    int count = recv(app.sock, block, RECEIVE_BUFFER_SIZE, 0);
    if (count <= 0) return static_cast<short>(count < 0 ? -1 : 0);
    // Every byte converts to at least one character, left to right, so the first `room` bytes
    // give all the pane can still take; once it is full a block is only counted.
    std::size_t room = PaneRoomLeft();
    if (room == 0) return static_cast<short>(count);
    ConvertReplyBlock(block, std::min(static_cast<std::size_t>(count), room), converted);
    AppendToPane(converted);
    return static_cast<short>(count);
}

LRESULT OnSocketEvent(WPARAM wParam, LPARAM lParam) {
    WORD event = LOWORD(static_cast<std::uintptr_t>(lParam));
    if (event != FD_READ && event != FD_CLOSE) {
        return DefWindowProc(app.hMainWindow, WM_SOCKET_EVENT, wParam, lParam);
    }
    // An event that was already queued when Cancel closed the socket has nothing to read.
    if (!QuerySocketOpen()) return 0;
    if (event == FD_CLOSE && app.paneCommandsOff == 1) {
        PostMessage(app.hMainWindow, WM_COMMAND, CMD_TOGGLE_PANE_COMMANDS, 0);
    }
    short result = ReceiveBlock(app.hPane);
    if (result > 0) {
        OnBlockReceived(result);
    } else if (result < 0) {
        OnReceiveFailed(LastError(), event == FD_CLOSE);
    } else {
        OnConnectionClosed();
    }
    return 0;
}

void CancelQuery() {
    bool cancelled = false;
    if (WSAIsBlocking()) {
        WSACancelBlockingCall();
        cancelled = true;
    } else if (QuerySocketOpen()) {
        CloseQuerySocket();
        cancelled = true;
        // What arrived before the Cancel can still be kept: Copy, Save As, Print, Find.
        if (PaneTextLength() > 0 && app.paneCommandsOff == 1)
            PostMessage(app.hMainWindow, WM_COMMAND, CMD_TOGGLE_PANE_COMMANDS, 0);
    }
    if (!cancelled && !(app.modeFlags & MODE_NOTIFY)) return;
    app.busy = 0;
    // As at every other end of a query: the hourglass goes at once, not at the next mouse move.
    SendMessage(app.hMainWindow, WM_SETCURSOR, app.hMainWindow, 0);
    app.queryKind = QUERY_NONE;
    if (app.modeFlags & MODE_NOTIFY) {
        KillTimer(app.hMainWindow, NOTIFY_TIMER_ID);
        app.modeFlags &= static_cast<WORD>(~MODE_NOTIFY);
    }
    PostMessage(app.hMainWindow, WM_COMMAND, CMD_REFRESH_TOOLBAR, 0);
    SetStatusText("Operation Cancelled");
}

void SendText(LPCSTR text) {
    send(app.sock, text, lstrlen(text), 0);
}
