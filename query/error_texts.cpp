/*
 * Puts Windows Sockets error numbers into words for the status line. A number is looked up in a
 * fixed table, and one without a row is shown with the stage that failed.
 */
#include "query/error_texts.h"

#include "platform/strings.h"
#include "shell/status_line.h"

namespace {

struct ErrorText {
    WORD number;
    LPCSTR text;
};

constexpr ErrorText ERROR_TEXTS[] = {
    {10004, "Blocking call canceled"},
    {10022, "App version not supported by DLL"},
    {10024, "No file descriptors available"},
    {10036, "Blocking operation in progress"},
    {10041, "Protocol wrong type for this socket"},
    {10043, "Specified protocol not supported"},
    {10044, "Socket type not supported for address family"},
    {10047, "Address Family Not Supported"},
    {10050, "Network Subsystem Failed"},
    {10053, "Connection Aborted"},
    {10054, "Connection Reset"},
    {10055, "No buffer space available"},
    {10060, "Timed Out"},
    {10061, "Connection Refused."},
    {10064, "Host Down"},
    {10065, "Host Unreachable"},
    {10091, "Winsock not present or not responding"},
    {10092, "Winsock version not supported"},
    {10093, "WSA Startup not intialized"},
    {11001, "Authoritive: Host Not Found"},
    {11002, "Non-Authoritive: Host not found or server error"},
    {11003, "Non-recoverable: refused or not implemented"},
    {11004, "Valid Name, no data record for type"},
};

}  // namespace

std::string SocketErrorText(WORD error, LPCSTR stage) {
    for (const ErrorText& row : ERROR_TEXTS) {
        // The stage is dropped once a row matches: 10061 reads " Connection Refused." whichever
        // call failed.
        if (row.number == error) return platform::Format(" %s", row.text);
    }
    // WSAENETUNREACH (10051) has no row, so a failed connect gives " Connect() returned unknown
    // 10051".
    return platform::Format(" %s returned unknown %u", stage, static_cast<unsigned>(error));
}

void ReportSocketError(WORD error, LPCSTR stage) {
    // The temporary string lives until the end of this statement, so the pointer is valid
    // throughout the call but not after it.
    SetStatusText(SocketErrorText(error, stage).c_str());
}
