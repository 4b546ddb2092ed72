/*
 * Follows WhoIs referrals from server to server by reading the reply back out of the pane.
 * BeginWhoisChain resets the shared chain for each new query, and FollowWhoisReferral extends it
 * after a reply has closed. It searches only the text from replyStart on, picks a server not asked
 * before, adds a heading to the pane and sends the same query there. The list of servers asked
 * both prevents loops and limits the number of follow-ups.
 */
#include "query/whois_referrals.h"

#include <algorithm>
#include <array>

#include "platform/strings.h"
#include "platform/window.h"
#include "query/connection.h"
#include "query/whois_query.h"
#include "shell/app_state.h"
#include "shell/output_pane.h"
#include "shell/settings_file.h"

namespace {

struct WhoisChain {
    std::string query;
    std::vector<std::string> asked;  // the first server and every follow-up's
    WORD replyStart = 0;             // where the reply being received begins in the pane
};

WhoisChain chain;

// Carriage returns are dropped only at the end, where splitting the reply at line feeds leaves
// them.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// The server a referral line names ("whois.example.net", "whois://whois.example.net/"); empty
// when the line is no referral.
std::string_view ServerOfLine(std::string_view line) {
    static constexpr std::string_view kLabels[] = {"refer:", "whois:", "registrar whois server:"};
    line = Trimmed(line);
    for (std::string_view label : kLabels) {
        // Labels match only at the start of the trimmed line and without regard to case, so
        // "Refer:" counts but a label in mid-sentence does not.
        if (line.size() < label.size() || !platform::EqualsIgnoringCase(line.substr(0, label.size()), label))
            continue;
        std::string_view value = Trimmed(line.substr(label.size()));
        constexpr std::string_view kScheme = "whois://";
        if (value.size() > kScheme.size() &&
            platform::EqualsIgnoringCase(value.substr(0, kScheme.size()), kScheme))
            value.remove_prefix(kScheme.size());
        while (!value.empty() && value.back() == '/') value.remove_suffix(1);
        for (char c : value) {
            auto u = static_cast<unsigned char>(c);
            // Rejects values that are not a bare server name, such as several words or an address
            // with a path after the host.
            if (u <= 0x20 || u == 0x7F || c == '/') return {};
        }
        // The result is a view into the reply's text, so ReferredServer copies it into a string
        // before returning.
        return value;
    }
    return {};
}

std::string PaneText() {
    // One more than the text length, since GetWindowText also writes a terminator; the resize
    // below cuts the string to what was copied.
    std::string text(static_cast<std::size_t>(PaneTextLength()) + 1, '\0');
    int copied = GetWindowText(app.hPane, text.data(), static_cast<int>(text.size()));
    text.resize(copied > 0 ? static_cast<std::size_t>(copied) : 0);
    return text;
}

}  // namespace

std::string ReferredServer(std::string_view reply, const std::vector<std::string>& asked) {
    while (!reply.empty()) {
        std::size_t end = reply.find('\n');
        // On a last line without a line feed, end is npos and substr takes all that remains.
        std::string_view server = ServerOfLine(reply.substr(0, end));
        bool known = false;
        for (const std::string& name : asked) known = known || platform::EqualsIgnoringCase(name, server);
        // A server already asked does not end the search; a later line may still name a new one.
        if (!server.empty() && !known) return std::string(server);
        if (end == std::string_view::npos) break;
        reply.remove_prefix(end + 1);
    }
    return {};
}

void BeginWhoisChain(LPCSTR query, LPCSTR host) {
    // The reply starts at 0 because StartWhois has the pane cleared just before this call.
    chain = WhoisChain{query, {host}, 0};
}

FollowUp FollowWhoisReferral() {
    // The first server counts in asked, so one to three entries allow another follow-up and four,
    // the first plus three follow-ups, end the chain.
    if (!FollowReferralsSetting() || chain.asked.empty() ||
        chain.asked.size() > static_cast<std::size_t>(WHOIS_FOLLOW_UPS_MAX))
        return FollowUp::None;
    std::string pane = PaneText();
    std::string server = ReferredServer(
        std::string_view(pane).substr(std::min<std::size_t>(chain.replyStart, pane.size())), chain.asked);
    if (server.empty()) return FollowUp::None;
    // Recorded before connecting, so a server that cannot be reached uses up a follow-up too and
    // is what FollowUpServer returns.
    chain.asked.push_back(server);

    // An unfinished last line is closed first, so the heading always has a blank line above it.
    std::string heading = pane.empty() || pane.back() == '\n' ? "" : "\r\n";
    heading += "\r\n--- " + server + " ---\r\n";
    AppendToPane(heading.c_str());
    // Taken after the heading is added, so the next search begins with the new server's reply.
    chain.replyStart = PaneTextLength();
    std::array<char, QUERY_TITLE_SIZE> title{};
    platform::FormatText(title, "Kestrova (WhoIs - %s at %s)", chain.query.c_str(), server.c_str());
    SetWindowText(app.hMainWindow, title.data());
    app.sock = ConnectToService(server.c_str(), "whois", 43, "tcp");
    if (app.sock == INVALID_SOCKET) return FollowUp::Failed;
    SendWhoisRequest(chain.query.c_str());
    return FollowUp::Started;
}

// The pointer belongs to the chain and holds only until the next follow-up or new query changes
// it.
LPCSTR FollowUpServer() {
    return chain.asked.size() > 1 ? chain.asked.back().c_str() : nullptr;
}
