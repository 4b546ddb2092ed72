// WSAStartup and WSACleanup, the task's last error, and the blocking-call queries.
#include <sys/utsname.h>

#include "platform/net/blocking_call.h"
#include "platform/net/socket_table.h"
#include "platform/strings.h"
#include "platform/winsock.h"

namespace {

// The low byte is the major version and the high byte the minor one: 1.1.
constexpr WORD kVersion = 0x0101;
// The largest UDP payload over IPv4.
constexpr unsigned short kMaxUdpDatagram = 65507;

// Each thread has its own value, so an error set on one is not seen on another.
thread_local int lastError = 0;

void Describe(WSADATA* data) {
    utsname system{};
    const char* release = ::uname(&system) == 0 ? system.release : "unknown";
    data->wVersion = kVersion;
    data->wHighVersion = kVersion;
    platform::FormatText(data->szDescription, sizeof data->szDescription,
                         "Kestrova Sockets 1.1 over Linux %s TCP/IP", release);
    platform::CopyText(data->szSystemStatus, sizeof data->szSystemStatus, "Running");
    data->iMaxSockets = platform::net::kMaxSockets;
    data->iMaxUdpDg = kMaxUdpDatagram;
    data->lpVendorInfo = nullptr;
}

}  // namespace

int WSAStartup(WORD versionRequested, WSADATA* data) {
    if (!data) return WSAEFAULT;
    // Filled in before the version is judged, so a program that is refused can still read which
    // version is offered.
    Describe(data);
    BYTE major = LOBYTE(versionRequested);
    BYTE minor = HIBYTE(versionRequested);
    // 0x0001 asks for 1.0 and is refused; 0x0002 asks for 2.0 and is accepted, with 1.1 reported
    // in wVersion. A refusal is returned directly and does not count as a startup, so it needs no
    // WSACleanup.
    if (major < 1 || (major == 1 && minor < 1)) return WSAVERNOTSUPPORTED;
    platform::net::NoteStartup();
    return 0;
}

int WSACleanup() {
    if (!platform::net::RequireStarted()) return SOCKET_ERROR;
    // Cleaning up could close the descriptor that the waiting call polls, so it is refused even
    // when other startups would remain.
    if (platform::net::BlockingInProgress()) {
        WSASetLastError(WSAEINPROGRESS);
        return SOCKET_ERROR;
    }
    platform::net::NoteCleanup();
    return 0;
}

int WSAGetLastError() {
    return lastError;
}

void WSASetLastError(int error) {
    lastError = error;
}

BOOL WSAIsBlocking() {
    return platform::net::BlockingInProgress() ? TRUE : FALSE;
}

// The waiting call notices the cancel once the handler that called this has returned.
int WSACancelBlockingCall() {
    if (!platform::net::RequireStarted()) return SOCKET_ERROR;
    if (!platform::net::CancelBlockingCall()) {
        WSASetLastError(WSAEINVAL);
        return SOCKET_ERROR;
    }
    return 0;
}
