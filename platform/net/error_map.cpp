/*
 * Translates errno values and host look-up outcomes into Winsock error numbers, with 0 standing
 * for success in both. A look-up that ended in a system error goes through the errno table too, so
 * both kinds of failure share one mapping. Neither function sets the last error; they return the
 * number for the caller to store or post.
 */
#include "platform/net/error_map.h"

#include <cerrno>

#include "platform/winsock.h"

namespace platform::net {

int WinsockErrorFromErrno(int error) {
    switch (error) {
        case 0: return 0;
        case EINTR: return WSAEINTR;
        case EBADF:
        case ENOTSOCK: return WSAENOTSOCK;
        case EACCES: return WSAEACCES;
        case EFAULT: return WSAEFAULT;
        case EINVAL: return WSAEINVAL;
        case EMFILE:
        case ENFILE: return WSAEMFILE;
        // EAGAIN has the same value on Linux, so the EAGAIN that SendSome and ReceiveSome report
        // lands here; a separate label for it would be a duplicate case.
        case EWOULDBLOCK: return WSAEWOULDBLOCK;
        case EINPROGRESS: return WSAEINPROGRESS;
        case EALREADY: return WSAEALREADY;
        case EDESTADDRREQ: return WSAEDESTADDRREQ;
        case EMSGSIZE: return WSAEMSGSIZE;
        case EPROTOTYPE: return WSAEPROTOTYPE;
        case ENOPROTOOPT: return WSAENOPROTOOPT;
        case EPROTONOSUPPORT: return WSAEPROTONOSUPPORT;
        case ESOCKTNOSUPPORT: return WSAESOCKTNOSUPPORT;
        case EOPNOTSUPP: return WSAEOPNOTSUPP;
        case EPFNOSUPPORT: return WSAEPFNOSUPPORT;
        case EAFNOSUPPORT: return WSAEAFNOSUPPORT;
        case EADDRINUSE: return WSAEADDRINUSE;
        case EADDRNOTAVAIL: return WSAEADDRNOTAVAIL;
        case ENETDOWN: return WSAENETDOWN;
        case ENETUNREACH: return WSAENETUNREACH;
        case ENETRESET: return WSAENETRESET;
        case ECONNABORTED: return WSAECONNABORTED;
        // EPIPE comes from a send on a connection that can no longer be written, and is reported
        // like a reset.
        case ECONNRESET:
        case EPIPE: return WSAECONNRESET;
        case ENOBUFS:
        case ENOMEM: return WSAENOBUFS;
        case EISCONN: return WSAEISCONN;
        case ENOTCONN: return WSAENOTCONN;
        case ESHUTDOWN: return WSAESHUTDOWN;
        case ETIMEDOUT: return WSAETIMEDOUT;
        case ECONNREFUSED: return WSAECONNREFUSED;
        case ENAMETOOLONG: return WSAENAMETOOLONG;
        case EHOSTDOWN: return WSAEHOSTDOWN;
        case EHOSTUNREACH: return WSAEHOSTUNREACH;
        // Anything else is a failure of the layer underneath.
        default: return WSAENETDOWN;
    }
}

int WinsockErrorFromLookup(const LookupResult& result) {
    switch (result.status) {
        case LookupStatus::Found: return 0;
        case LookupStatus::NotFound: return WSAHOST_NOT_FOUND;
        case LookupStatus::TryAgain: return WSATRY_AGAIN;
        case LookupStatus::NoAddress: return WSANO_DATA;
        case LookupStatus::NoMemory: return WSAENOBUFS;
        case LookupStatus::SystemError: return WinsockErrorFromErrno(result.systemError);
        case LookupStatus::Failed: return WSANO_RECOVERY;
    }
    // Reached only by a value outside the enumeration. With no default above, a compiler that
    // checks enum switches can point out a newly added status.
    return WSANO_RECOVERY;
}

}  // namespace platform::net
