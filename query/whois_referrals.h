// WhoIs referrals: with "followreferrals" on, a reply that names another server (a "refer:",
// "whois:" or "Registrar WHOIS Server:" line) starts a follow-up query of the same text there,
// appended to the pane under a line naming the server: up to three follow-ups, never the same
// server twice.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

constexpr int WHOIS_FOLLOW_UPS_MAX = 3;

// The first server a referral line of the reply names that is not in `asked` (compared without
// regard to case); empty when there is none.
std::string ReferredServer(std::string_view reply, const std::vector<std::string>& asked);

// A new WhoIs query: its chain starts with `host`.
void BeginWhoisChain(LPCSTR query, LPCSTR host);

enum class FollowUp { None, Started, Failed };
// Called when a WhoIs reply has closed (its socket already closed): Started when a follow-up
// query is under way, Failed when its start failed (the reason is on the status line), None when
// the chain ends here.
FollowUp FollowWhoisReferral();

// The server of the follow-up query being received; null during a chain's first query.
LPCSTR FollowUpServer();
