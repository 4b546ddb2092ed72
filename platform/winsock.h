// Windows Sockets 1.1 over POSIX. Never include this header together with the system's socket
// headers in one file: the names are the same.
#pragma once

#include <sys/types.h>  // u_char, u_short and u_long: the C library declares them already

#include <cstdint>

#include "platform/types.h"

// u_long is the C library's (64 bits here): every 32-bit quantity below is std::uint32_t.
using SOCKET = WORD;
constexpr SOCKET INVALID_SOCKET = 0xFFFF;
constexpr int SOCKET_ERROR = -1;

constexpr int AF_INET = 2;
constexpr int SOCK_STREAM = 1;
constexpr int SOCK_DGRAM = 2;
constexpr int IPPROTO_TCP = 6;
constexpr int IPPROTO_UDP = 17;
constexpr std::uint32_t INADDR_ANY = 0x00000000;
constexpr std::uint32_t INADDR_NONE = 0xFFFFFFFF;
constexpr int MSG_PEEK = 0x2;

constexpr long FD_READ = 0x01;
constexpr long FD_WRITE = 0x02;
constexpr long FD_OOB = 0x04;
constexpr long FD_ACCEPT = 0x08;
constexpr long FD_CONNECT = 0x10;
constexpr long FD_CLOSE = 0x20;

constexpr int WSADESCRIPTION_LEN = 256;
constexpr int WSASYS_STATUS_LEN = 128;

struct WSADATA {
    WORD wVersion = 0;
    WORD wHighVersion = 0;
    char szDescription[WSADESCRIPTION_LEN + 1] = {};
    char szSystemStatus[WSASYS_STATUS_LEN + 1] = {};
    unsigned short iMaxSockets = 0;
    unsigned short iMaxUdpDg = 0;
    char* lpVendorInfo = nullptr;
};

struct in_addr {
    std::uint32_t s_addr;  // network byte order
};

struct sockaddr {
    u_short sa_family;
    char sa_data[14];
};

struct sockaddr_in {
    short sin_family;
    u_short sin_port;  // network byte order
    in_addr sin_addr;
    char sin_zero[8];
};

// Beyond Win16: IPv6 addresses (the family number is Winsock 2's).
constexpr int AF_INET6 = 23;

struct in6_addr {
    unsigned char s6_addr[16];
};

struct sockaddr_in6 {
    short sin6_family;
    u_short sin6_port;  // network byte order
    std::uint32_t sin6_flowinfo;
    in6_addr sin6_addr;
    std::uint32_t sin6_scope_id;  // the interface of a link-local address
};

struct hostent {
    char* h_name;
    char** h_aliases;
    short h_addrtype;
    short h_length;
    char** h_addr_list;
};

struct servent {
    char* s_name;
    char** s_aliases;
    short s_port;  // network byte order
    char* s_proto;
};

struct protoent {
    char* p_name;
    char** p_aliases;
    short p_proto;
};

// Error numbers
constexpr int WSABASEERR = 10000;
constexpr int WSAEINTR = 10004;
constexpr int WSAEBADF = 10009;
constexpr int WSAEACCES = 10013;
constexpr int WSAEFAULT = 10014;
constexpr int WSAEINVAL = 10022;
constexpr int WSAEMFILE = 10024;
constexpr int WSAEWOULDBLOCK = 10035;
constexpr int WSAEINPROGRESS = 10036;
constexpr int WSAEALREADY = 10037;
constexpr int WSAENOTSOCK = 10038;
constexpr int WSAEDESTADDRREQ = 10039;
constexpr int WSAEMSGSIZE = 10040;
constexpr int WSAEPROTOTYPE = 10041;
constexpr int WSAENOPROTOOPT = 10042;
constexpr int WSAEPROTONOSUPPORT = 10043;
constexpr int WSAESOCKTNOSUPPORT = 10044;
constexpr int WSAEOPNOTSUPP = 10045;
constexpr int WSAEPFNOSUPPORT = 10046;
constexpr int WSAEAFNOSUPPORT = 10047;
constexpr int WSAEADDRINUSE = 10048;
constexpr int WSAEADDRNOTAVAIL = 10049;
constexpr int WSAENETDOWN = 10050;
constexpr int WSAENETUNREACH = 10051;
constexpr int WSAENETRESET = 10052;
constexpr int WSAECONNABORTED = 10053;
constexpr int WSAECONNRESET = 10054;
constexpr int WSAENOBUFS = 10055;
constexpr int WSAEISCONN = 10056;
constexpr int WSAENOTCONN = 10057;
constexpr int WSAESHUTDOWN = 10058;
constexpr int WSAETIMEDOUT = 10060;
constexpr int WSAECONNREFUSED = 10061;
constexpr int WSAENAMETOOLONG = 10063;
constexpr int WSAEHOSTDOWN = 10064;
constexpr int WSAEHOSTUNREACH = 10065;
constexpr int WSASYSNOTREADY = 10091;
constexpr int WSAVERNOTSUPPORTED = 10092;
constexpr int WSANOTINITIALISED = 10093;
constexpr int WSAHOST_NOT_FOUND = 11001;
constexpr int WSATRY_AGAIN = 11002;
constexpr int WSANO_RECOVERY = 11003;
constexpr int WSANO_DATA = 11004;

int WSAStartup(WORD versionRequested, WSADATA* data);
int WSACleanup();  // closes every socket
int WSAGetLastError();
void WSASetLastError(int error);
BOOL WSAIsBlocking();
int WSACancelBlockingCall();
// FD_READ and FD_CLOSE (others: WSAEINVAL). Posts (s, MAKELPARAM(event, error)): one FD_READ while
// unread data waits, again after each recv; FD_CLOSE once, after the data (a reset's error in the
// high word). events 0 cancels; the socket stays non-blocking.
int WSAAsyncSelect(SOCKET s, HWND hwnd, UINT msg, long events);

u_short htons(u_short v);
u_short ntohs(u_short v);
std::uint32_t htonl(std::uint32_t v);
std::uint32_t ntohl(std::uint32_t v);
std::uint32_t inet_addr(const char* text);
char* inet_ntoa(in_addr address);

// Blocking calls: while they wait, the default blocking hook dispatches messages.
// Resolves on a helper thread; test hook: KESTROVA_RESOLVER_DELAY_MS holds each resolution back
// that many milliseconds, so that a test can cancel it while it waits. A name with non-ASCII
// characters is looked up in its IDNA 2008 form.
hostent* gethostbyname(const char* name);
// Beyond Win16: the IPv6 addresses of a host, each with port 0, up to `capacity` of them; the
// count, or SOCKET_ERROR. An IPv6 literal ("::1", "fe80::1%lo") is read without a look-up (and
// without blocking); a name is looked up as gethostbyname looks up its IPv4 addresses.
int WSAGetHostAddresses6(const char* name, sockaddr_in6* addresses, int capacity);
// Beyond Win16: the ASCII form of a host name (IDNA 2008, UTS #46 mapping) into `out`; an ASCII
// name is copied unchanged. 0, or SOCKET_ERROR (WSAEINVAL: no such form; WSAEFAULT: `out`
// too small).
int WSAHostNameToAscii(const char* name, char* out, int size);
servent* getservbyname(const char* name, const char* proto);  // KESTROVA_SERVICES, else /etc/services
protoent* getprotobyname(const char* name);
SOCKET socket(int family, int type, int protocol);           // AF_INET, or (beyond Win16) AF_INET6
int connect(SOCKET s, const sockaddr* address, int length);  // sockaddr_in, or a sockaddr_in6
int send(SOCKET s, const char* buffer, int length, int flags);
int recv(SOCKET s, char* buffer, int length, int flags);
// No events are posted after it; an event already queued names a handle that is not reused soon
// (recv on it fails with WSAENOTSOCK).
int closesocket(SOCKET s);
