#include "query/whois_query.h"

#include <array>

#include "platform/strings.h"
#include "platform/window.h"
#include "query/connection.h"
#include "query/whois_referrals.h"
#include "shell/app_state.h"
#include "shell/command_ids.h"
#include "shell/toolbar.h"

namespace {

// A domain name: no blanks or control characters, at least one dot.
bool IsNonAsciiDomainName(LPCSTR text) {
    bool nonAscii = false;
    bool dot = false;
    for (const char* p = text; *p != '\0'; ++p) {
        auto c = static_cast<unsigned char>(*p);
        if (c <= 0x20 || c == 0x7F) return false;
        nonAscii = nonAscii || c >= 0x80;
        dot = dot || c == '.';
    }
    return nonAscii && dot;
}

}  // namespace

void SendWhoisRequest(LPCSTR query) {
    // WhoIs servers know an internationalized domain by its ASCII form; a query that has none
    // goes out as typed.
    std::array<char, 256> ascii{};
    bool asDomain = IsNonAsciiDomainName(query) &&
                    WSAHostNameToAscii(query, ascii.data(), static_cast<int>(ascii.size())) == 0;
    SendText(asDomain ? ascii.data() : query);
    SendText("\r\n");
    WSAAsyncSelect(app.sock, app.hMainWindow, WM_SOCKET_EVENT, SOCKET_EVENT_MASK);
}

int StartWhois(LPCSTR query, LPCSTR host) {
    SendMessage(app.hMainWindow, WM_COMMAND, CMD_CLEAR, MAKELPARAM(app.hPane, 0));
    BeginWhoisChain(query, host);
    app.sock = ConnectToService(host, "whois", 43, "tcp");
    if (app.sock == INVALID_SOCKET) {
        app.busy = 0;
        SetToolbarState(1);
        return -1;
    }
    platform::FormatText(app.queryTitle, "Kestrova (WhoIs - %s)", query);
    SendWhoisRequest(query);
    return 0;
}
