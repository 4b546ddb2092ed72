// The connection engine: one TCP connection at a time, resolved and connected with blocking
// calls, received through WM_SOCKET_EVENT.
#pragma once

#include "platform/types.h"
#include "platform/winsock.h"

constexpr int RECEIVE_BUFFER_SIZE = 1600;

// Resolves the host, finds the service's port (fallbackPort, in host order, when the services
// database has none) and connects. Returns the socket, or INVALID_SOCKET after showing why.
SOCKET ConnectToService(LPCSTR host, LPCSTR service, u_short fallbackPort, LPCSTR protocol);
// One receive on app.sock; the converted block goes to the pane. Returns the count, 0 when the
// server closed the connection, -1 when the receive failed.
short ReceiveBlock(HWND pane);
LRESULT OnSocketEvent(WPARAM wParam, LPARAM lParam);
void CancelQuery();
// Sends the request bytes of a query (blocking; the result is not examined).
void SendText(LPCSTR text);
