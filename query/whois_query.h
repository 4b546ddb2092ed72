// The WhoIs query: one line to the server's WhoIs service.
#pragma once

#include "platform/types.h"

// 0 when the query is under way, -1 when it failed to start (the reason is on the status line).
// The caller has set busy and queryKind.
int StartWhois(LPCSTR query, LPCSTR host);
// Sends the query line on app.sock (a domain name with non-ASCII characters in its ASCII form)
// and arms the socket.
void SendWhoisRequest(LPCSTR query);
