#include "query/connection.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/strings.h"
#include "platform/window.h"
#include "query/error_texts.h"
#include "query/reply_conversion.h"
#include "query/watch.h"
#include "query/whois_referrals.h"
#include "shell/app_state.h"
#include "shell/command_ids.h"
#include "shell/output_pane.h"
#include "shell/settings_file.h"
#include "shell/status_line.h"
#include "shell/unattended_query.h"

namespace {

// The character set of the reply being received, and the start of a UTF-8 sequence that a
// block's end cut.
ReplyCharset replyCharset = ReplyCharset::Ascii;
ReplyCarry replyCarry;
// Set once the cap cut a character off the pane's end: what follows in the stream no longer joins
// the pane's text, so nothing more is added to it.
bool paneCapReached = false;

// A reply that ends inside a UTF-8 sequence shows its last bytes as they are.
void FlushCarryToPane() {
    if (replyCarry.count == 0) return;
    char text[ConvertedCapacity(0)];
    FlushReplyCarry(replyCarry, text);
    if (PaneRoomLeft() > 0) AppendToPane(text);
}

// Winsock's limit on the addresses of one host entry.
constexpr std::size_t kMaxAddresses = 35;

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
    if (QuerySocketOpen()) closesocket(app.sock);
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
// "-" is the standard output. Returns false when the save failed.
bool SavePendingReply() {
    if (!(app.modeFlags & MODE_SAVE_ON_CLOSE)) return true;
    bool toOutput = std::strcmp(app.savePath.data(), "-") == 0;
    int saved = toOutput ? SavePaneToOutput() : SavePaneToFile(app.savePath.data());
    app.modeFlags &= static_cast<WORD>(~MODE_SAVE_ON_CLOSE);
    return saved != 0;
}

// An unattended command-line run ends with the query; a reply that could not be saved fails it.
void EndUnattended(bool failed, bool saved) {
    if (saved) {
        EndUnattendedQuery(failed);
        return;
    }
    std::array<char, QUERY_TEXT_SIZE + 64> reason{};
    platform::FormatText(reason.data(), reason.size(), "the reply could not be saved to %s",
                         app.savePath.data());
    EndUnattendedQuery(true, reason.data());
}

// A follow-up query that could not start ends the chain with its reason on the status line;
// one that Cancel interrupted has been ended by Cancel, which saves nothing.
void OnFollowUpFailed() {
    if (app.busy == 0) {
        EndUnattendedQuery(true);
        return;
    }
    EndReception();
    PostMessage(app.hMainWindow, WM_COMMAND, CMD_REFRESH_TOOLBAR, 0);
    bool saved = SavePendingReply();
    app.queryKind = QUERY_NONE;
    EndUnattended(true, saved);
}

void OnConnectionClosed() {
    FlushCarryToPane();
    if (app.queryKind == QUERY_WHOIS) {
        CloseQuerySocket();
        FollowUp next = FollowWhoisReferral();
        if (next == FollowUp::Started) return;
        if (next == FollowUp::Failed) {
            OnFollowUpFailed();
            return;
        }
    }
    EndReception();
    SetStatusText("Connection Closed.");
    PostMessage(app.hMainWindow, WM_COMMAND, CMD_REFRESH_TOOLBAR, 0);
    bool saved = SavePendingReply();
    if (app.queryKind == QUERY_FINGER && (app.modeFlags & MODE_NOTIFY) && CheckLoggedIn()) {
        KillTimer(app.hMainWindow, NOTIFY_TIMER_ID);
        app.notifyElapsed = 0;
    }
    app.queryKind = QUERY_NONE;
    EndUnattended(false, saved);
}

// A receive that failed because the connection is gone (a reset, for one) ends the query like
// a close, with the error in words, and the save-on-close option still writes what arrived;
// the watch does not examine a broken reply. A receive that would only block leaves everything
// as it is.
void OnReceiveFailed(WORD error, bool closeEvent) {
    if (error == WSAEWOULDBLOCK) return;
    FlushCarryToPane();
    // FD_CLOSE has already turned the pane commands on; a failure seen on FD_READ does it here.
    if (!closeEvent && app.paneCommandsOff == 1) {
        PostMessage(app.hMainWindow, WM_COMMAND, CMD_TOGGLE_PANE_COMMANDS, 0);
    }
    EndReception();
    ReportSocketError(error, "Recv()");
    bool saved = SavePendingReply();
    PostMessage(app.hMainWindow, WM_COMMAND, CMD_REFRESH_TOOLBAR, 0);
    app.queryKind = QUERY_NONE;
    EndUnattended(true, saved);
}

// "Finger - Received N bytes.", formatted for every block of a reply: the digits of the count,
// without a printf.
void FingerCountText(std::array<char, 320>& text, unsigned long total) {
    constexpr std::string_view head = "Finger - Received ";
    constexpr std::string_view tail = " bytes.";
    char* at = std::copy(head.begin(), head.end(), text.data());
    at = std::to_chars(at, text.data() + text.size() - tail.size() - 1, total).ptr;
    at = std::copy(tail.begin(), tail.end(), at);
    *at = '\0';
}

void OnBlockReceived(short count) {
    app.bytesReceived += static_cast<DWORD>(count);
    std::array<char, 320> text{};
    auto total = static_cast<unsigned long>(app.bytesReceived);
    // A follow-up of a WhoIs referral names the server it asks.
    LPCSTR server = app.queryKind == QUERY_WHOIS ? FollowUpServer() : nullptr;
    if (server != nullptr)
        platform::FormatText(text, "%s - Received %lu bytes.", server, total);
    else
        FingerCountText(text, total);
    SetWindowText(app.hMainWindow, text.data());
    SetStatusTextSoon(text.data());
}

// The addresses of the host a query names, gathered as the connection needs them. "[::1]" is
// the bracketed form of an IPv6 literal: the look-ups take what is inside the brackets.
struct HostAddresses {
    explicit HostAddresses(LPCSTR typed) : name(typed) {
        bracketed = name.size() >= 2 && name.front() == '[' && name.back() == ']';
        if (bracketed) name = name.substr(1, name.size() - 2);
    }

    bool IsIpv6Literal() const { return bracketed || name.find(':') != std::string::npos; }

    // Looks the IPv6 addresses up, once; true when there are any. A dotted address has none.
    bool LookUpIpv6() {
        if (!ipv6LookedUp && !dotted) {
            ipv6LookedUp = true;
            std::array<sockaddr_in6, kMaxAddresses> found{};
            int count = WSAGetHostAddresses6(name.c_str(), found.data(), static_cast<int>(found.size()));
            if (count == SOCKET_ERROR)
                ipv6Error = LastError();
            else
                ipv6.assign(found.begin(), found.begin() + count);
        }
        return !ipv6.empty();
    }

    std::string name;
    bool bracketed = false;
    bool dotted = false;
    std::vector<std::uint32_t> ipv4;
    std::vector<sockaddr_in6> ipv6;
    bool ipv6LookedUp = false;
    WORD ipv6Error = WSAHOST_NOT_FOUND;
};

// Connection attempts to one address after another. The first failure is the one reported; a
// cancelled attempt ends the series with the interruption.
class Connector {
public:
    Connector(int socketType, int protocol, u_short portNetworkOrder)
        : type(socketType), protocolNumber(protocol), port(portNetworkOrder) {}

    // Connects `s` (closed when it fails); the socket, or INVALID_SOCKET.
    SOCKET Connect(SOCKET s, std::uint32_t ipv4) {
        sockaddr_in address;
        std::memset(&address, 0, sizeof address);
        address.sin_family = AF_INET;
        address.sin_port = port;
        address.sin_addr.s_addr = ipv4;
        return Finish(s, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    }

    SOCKET Try(std::uint32_t ipv4) {
        SOCKET s = Open(AF_INET);
        return s == INVALID_SOCKET ? s : Connect(s, ipv4);
    }

    SOCKET Try(sockaddr_in6 address) {
        SOCKET s = Open(AF_INET6);
        if (s == INVALID_SOCKET) return s;
        address.sin6_port = port;
        return Finish(s, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    }

    // Another address is worth trying when this one refused or could not be reached.
    bool MayTryAnother() const {
        switch (lastError) {
            case 0:
            case WSAECONNREFUSED:
            case WSAENETUNREACH:
            case WSAEHOSTUNREACH:
            case WSAETIMEDOUT:
            case WSAEADDRNOTAVAIL:
            case WSAEAFNOSUPPORT: return true;
            default: return false;
        }
    }

    void NoteLookupFailure(WORD failure) {
        if (failure == WSAEINTR) Note(failure, "gethostbyname()");
    }

    int type;
    int protocolNumber;
    u_short port;
    WORD error = 0;
    const char* stage = "Connect()";

private:
    SOCKET Open(int family) {
        SOCKET s = socket(family, type, protocolNumber);
        if (s == INVALID_SOCKET) Note(LastError(), "Socket()");
        return s;
    }

    SOCKET Finish(SOCKET s, const sockaddr* address, int length) {
        if (connect(s, address, length) == 0) return s;
        WORD failure = LastError();
        closesocket(s);
        Note(failure, "Connect()");
        return INVALID_SOCKET;
    }

    void Note(WORD failure, const char* failedStage) {
        lastError = failure;
        if (error == 0 || failure == WSAEINTR) {
            error = failure;
            stage = failedStage;
        }
    }

    WORD lastError = 0;
};

}  // namespace

SOCKET ConnectToService(LPCSTR host, LPCSTR service, u_short fallbackPort, LPCSTR protocol) {
    replyCharset = RepliesAsUtf8Setting() ? ReplyCharset::Utf8 : ReplyCharset::Ascii;
    replyCarry = ReplyCarry{};
    paneCapReached = false;
    servent* entry = getservbyname(service, protocol);
    u_short port = entry != nullptr ? static_cast<u_short>(entry->s_port) : htons(fallbackPort);

    ShowStage("Resolving %s", host);
    HostAddresses addresses(host);
    std::uint32_t dotted = inet_addr(host);
    if (dotted != INADDR_NONE) {
        addresses.ipv4.push_back(dotted);
        addresses.dotted = true;
    } else if (addresses.IsIpv6Literal()) {
        if (!addresses.LookUpIpv6()) {
            ReportSocketError(addresses.ipv6Error, "gethostbyname()");
            return INVALID_SOCKET;
        }
    } else if (hostent* found = gethostbyname(addresses.name.c_str())) {
        for (char** a = found->h_addr_list; *a != nullptr; ++a) {
            std::uint32_t address;
            std::memcpy(&address, *a, sizeof address);
            addresses.ipv4.push_back(address);
        }
    } else {
        // A name without IPv4 addresses may still have IPv6 ones.
        WORD error = LastError();
        bool mayHaveIpv6 = error == WSAHOST_NOT_FOUND || error == WSANO_DATA;
        if (!mayHaveIpv6 || !addresses.LookUpIpv6()) {
            if (addresses.ipv6Error == WSAEINTR) error = WSAEINTR;
            ReportSocketError(error, "gethostbyname()");
            return INVALID_SOCKET;
        }
    }

    ShowStage("Connecting to %s", host);
    protoent* protocolEntry = getprotobyname(protocol);
    Connector connector(std::strcmp(protocol, "udp") == 0 ? SOCK_DGRAM : SOCK_STREAM,
                        protocolEntry != nullptr ? protocolEntry->p_proto : 0, port);
    SOCKET s = INVALID_SOCKET;
    if (!addresses.ipv4.empty()) {
        // The first IPv4 address is tried as it always was, and its failure is the one shown
        // when the host's other addresses fail too.
        s = socket(AF_INET, connector.type, connector.protocolNumber);
        if (s == INVALID_SOCKET) {
            ReportSocketError(LastError(), "Socket()");
            return INVALID_SOCKET;
        }
        s = connector.Connect(s, addresses.ipv4[0]);
        for (std::size_t i = 1; s == INVALID_SOCKET && i < addresses.ipv4.size() && connector.MayTryAnother();
             ++i)
            s = connector.Try(addresses.ipv4[i]);
        if (s == INVALID_SOCKET && connector.MayTryAnother() && !addresses.LookUpIpv6())
            connector.NoteLookupFailure(addresses.ipv6Error);
    }
    for (std::size_t i = 0; s == INVALID_SOCKET && i < addresses.ipv6.size() && connector.MayTryAnother();
         ++i)
        s = connector.Try(addresses.ipv6[i]);
    if (s == INVALID_SOCKET) {
        ReportSocketError(connector.error, connector.stage);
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
    std::size_t room = paneCapReached ? 0 : PaneRoomLeft();
    if (room == 0) return static_cast<short>(count);
    std::size_t length = ConvertReplyBlock(block, std::min(static_cast<std::size_t>(count), room), converted,
                                           replyCharset, replyCarry);
    // The pane's cap is in bytes and never cuts a character in two.
    std::size_t whole = platform::WholeCharacters(std::string_view(converted, length), room).size();
    if (whole < length) {
        paneCapReached = true;
        replyCarry = ReplyCarry{};
    }
    converted[whole] = '\0';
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
