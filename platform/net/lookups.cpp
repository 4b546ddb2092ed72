// gethostbyname, getservbyname and getprotobyname. Their results live in per-thread storage
// that the next call of the same kind overwrites, as in Winsock.
#include <poll.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/net/blocking_call.h"
#include "platform/net/error_map.h"
#include "platform/net/host_lookup.h"
#include "platform/net/service_database.h"
#include "platform/net/socket_table.h"
#include "platform/winsock.h"

namespace {

using platform::net::BlockingCall;

// Winsock's limit on the addresses of one host entry.
constexpr std::size_t kMaxAddresses = 35;

// Names and alias lists that stay valid until the next call of the same kind.
struct NameStorage {
    std::string name;
    std::vector<std::string> aliases;
    std::vector<char*> aliasList;

    // Takes over the strings first and only then collects pointers into them, because assigning
    // aliases may move their buffers. The pointers last until the next Keep on the same object.
    char* Keep(std::string newName, const std::vector<std::string>& newAliases) {
        name = std::move(newName);
        aliases = newAliases;
        aliasList.clear();
        for (std::string& alias : aliases) aliasList.push_back(alias.data());
        // The C interface finds the end of the list by this null, so even an empty alias list has
        // one element.
        aliasList.push_back(nullptr);
        return name.data();
    }
};

// Builds the hostent from thread-local arrays, so the caller frees nothing and the next call on
// this thread overwrites it. Addresses are copied as they are, already in network byte order.
hostent* KeepHost(const platform::net::LookupResult& result) {
    thread_local NameStorage names;
    thread_local in_addr addresses[kMaxAddresses];
    thread_local char* addressList[kMaxAddresses + 1];
    thread_local hostent entry;
    // With 40 addresses the first 35 are kept; the pointer array has one more slot for the closing
    // null.
    std::size_t count = std::min(result.addresses.size(), kMaxAddresses);
    for (std::size_t i = 0; i < count; ++i) {
        addresses[i].s_addr = result.addresses[i];
        addressList[i] = reinterpret_cast<char*>(&addresses[i]);
    }
    addressList[count] = nullptr;
    entry.h_name = names.Keep(result.officialName, {});
    // Read after Keep, which may have reallocated the list.
    entry.h_aliases = names.aliasList.data();
    entry.h_addrtype = AF_INET;
    entry.h_length = sizeof(in_addr);
    entry.h_addr_list = addressList;
    return &entry;
}

// What every look-up checks before it claims the blocking slot.
bool CanLookUp(const char* name) {
    if (!platform::net::RequireStarted()) return false;
    if (!name) {
        WSASetLastError(WSAEFAULT);
        return false;
    }
    return true;
}

// Gives an empty string when the file cannot be opened.
std::string ReadServicesFile() {
    std::ifstream in(platform::net::ServicesFilePath(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

hostent* gethostbyname(const char* name) {
    if (!CanLookUp(name)) return nullptr;
    // Claimed before the look-up starts, so a call made from a message handler during another wait
    // fails without creating a thread.
    BlockingCall call;
    if (!call.Claimed()) return nullptr;
    platform::net::HostLookup lookup(name);
    // A look-up that failed to start is already done and has no descriptor to wait on. When the
    // wait is cancelled, WaitFor has set WSAEINTR, and leaving the function abandons the
    // resolution.
    if (!lookup.Done() && !call.WaitFor(lookup.ReadyFd(), POLLIN)) return nullptr;
    platform::net::LookupResult result = lookup.Take();
    if (int error = platform::net::WinsockErrorFromLookup(result)) {
        WSASetLastError(error);
        return nullptr;
    }
    return KeepHost(result);
}

// Returns the number of addresses written, or SOCKET_ERROR. At most `capacity` entries are filled:
// three results with room for two give 2, with no sign that one was dropped.
int WSAGetHostAddresses6(const char* name, sockaddr_in6* addresses, int capacity) {
    if (!CanLookUp(name)) return SOCKET_ERROR;
    if (!addresses || capacity < 0) {
        WSASetLastError(WSAEFAULT);
        return SOCKET_ERROR;
    }
    platform::net::LookupResult result;
    platform::net::Ipv6Address literal;
    // A literal needs no waiting, so it does not claim the blocking slot and works even while
    // another call holds it.
    if (platform::net::ParseIpv6Literal(name, &literal)) {
        result.status = platform::net::LookupStatus::Found;
        result.addresses6.push_back(literal);
    } else {
        BlockingCall call;
        if (!call.Claimed()) return SOCKET_ERROR;
        platform::net::HostLookup lookup(name, platform::net::LookupFamily::Ipv6);
        if (!lookup.Done() && !call.WaitFor(lookup.ReadyFd(), POLLIN)) return SOCKET_ERROR;
        result = lookup.Take();
    }
    if (int error = platform::net::WinsockErrorFromLookup(result)) {
        WSASetLastError(error);
        return SOCKET_ERROR;
    }
    int count =
        static_cast<int>(std::min<std::size_t>(result.addresses6.size(), static_cast<std::size_t>(capacity)));
    for (int i = 0; i < count; ++i) {
        sockaddr_in6& out = addresses[i];
        std::memset(&out, 0, sizeof out);
        out.sin6_family = AF_INET6;
        std::memcpy(out.sin6_addr.s6_addr, result.addresses6[static_cast<std::size_t>(i)].bytes.data(), 16);
        out.sin6_scope_id = result.addresses6[static_cast<std::size_t>(i)].scope;
    }
    return count;
}

// `size` counts the terminator, so a three-letter name needs at least 4. Nothing is written to
// `out` on failure.
int WSAHostNameToAscii(const char* name, char* out, int size) {
    if (!name || !out || size <= 0) {
        WSASetLastError(WSAEFAULT);
        return SOCKET_ERROR;
    }
    std::string ascii = platform::net::AsciiHostName(name);
    // An empty result means failure only for a name that was not empty; an empty name converts to
    // itself and succeeds.
    if (ascii.empty() && name[0] != '\0') {
        WSASetLastError(WSAEINVAL);
        return SOCKET_ERROR;
    }
    if (ascii.size() >= static_cast<std::size_t>(size)) {
        WSASetLastError(WSAEFAULT);
        return SOCKET_ERROR;
    }
    std::memcpy(out, ascii.c_str(), ascii.size() + 1);
    return 0;
}

// Never waits, yet it claims the slot, so it fails with WSAEINPROGRESS while another blocking call
// is running.
servent* getservbyname(const char* name, const char* proto) {
    if (!CanLookUp(name)) return nullptr;
    BlockingCall call;
    if (!call.Claimed()) return nullptr;
    std::optional<platform::net::ServiceEntry> found =
        platform::net::FindService(ReadServicesFile(), name, proto ? proto : "");
    if (!found) {
        WSASetLastError(WSANO_DATA);
        return nullptr;
    }
    // Separate from the storage of the other look-ups, so a call to gethostbyname leaves this
    // entry intact.
    thread_local NameStorage names;
    thread_local std::string protocol;
    thread_local servent entry;
    // Copied because `found` is gone on return, while s_proto must still point at live text.
    protocol = found->protocol;
    entry.s_name = names.Keep(found->name, found->aliases);
    entry.s_aliases = names.aliasList.data();
    // The port is handed out in network byte order: 80, or 0x0050, is stored as 0x5000 on a
    // little-endian host.
    entry.s_port = static_cast<short>(htons(static_cast<u_short>(found->port)));
    entry.s_proto = protocol.data();
    return &entry;
}

protoent* getprotobyname(const char* name) {
    if (!CanLookUp(name)) return nullptr;
    BlockingCall call;
    if (!call.Claimed()) return nullptr;
    std::optional<platform::net::ProtocolEntry> found = platform::net::FindProtocol(name);
    if (!found) {
        WSASetLastError(WSANO_DATA);
        return nullptr;
    }
    thread_local NameStorage names;
    thread_local protoent entry;
    entry.p_name = names.Keep(found->name, found->aliases);
    entry.p_aliases = names.aliasList.data();
    // Unlike s_port, the protocol number stays in host byte order.
    entry.p_proto = static_cast<short>(found->number);
    return &entry;
}
