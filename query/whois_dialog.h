// The WhoIs dialog "DLGWHOIS": query string and server, with the server list's Save and Delete.
#pragma once

#include "platform/types.h"

constexpr int ID_WHOIS_QUERY = 2005;
constexpr int ID_WHOIS_HOST = 2006;
constexpr int ID_WHOIS_SAVE = 3001;
constexpr int ID_WHOIS_DELETE = 3002;

BOOL WHOISDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Selects the stored default server (else the built-in one) when the list holds it.
void SelectDefaultWhoisHost(HWND dialog, int controlId);
// Delete: removes the host from the list and rewrites the section, keeping a default still listed.
void DeleteWhoisHost(HWND dialog, LPCSTR host);
