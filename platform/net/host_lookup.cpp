/*
 * Resolves host names with getaddrinfo on a detached thread and signals the end through an eventfd
 * that a poll can watch. The HostLookup object and its thread share one block of state under a
 * mutex, so either may finish first. A caller checks Done(), waits on ReadyFd() if it must, then
 * calls Take(). Names outside ASCII are converted through libidn2 before the resolver sees them,
 * and IPv6 literals are parsed without a thread.
 */
#include "platform/net/host_lookup.h"

#include <dlfcn.h>
#include <idn2.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>

namespace platform::net {

// Held by shared_ptr from both the HostLookup and its thread, and freed by whichever lets go last.
// Once the thread runs, the mutex guards the other fields; the constructor writes them without it
// only while no thread exists.
struct HostLookup::Shared {
    std::mutex mutex;
    std::condition_variable abandonedChanged;
    bool abandoned = false;
    bool done = false;
    int readyFd = -1;
    LookupResult result;
};

namespace {

// Test hook: KESTROVA_RESOLVER_DELAY_MS holds every resolution back on its thread for that many
// milliseconds, so that tests can cancel a resolution that is still waiting.
std::chrono::milliseconds ResolverDelay() {
    const char* text = std::getenv("KESTROVA_RESOLVER_DELAY_MS");
    return std::chrono::milliseconds(text ? std::atol(text) : 0);
}

// EAI_NODATA counts as NotFound, so NoAddress is left for EAI_ADDRFAMILY and for an answer that
// holds no usable address.
LookupStatus StatusOf(int gaiError) {
    switch (gaiError) {
        case EAI_NONAME:
        case EAI_NODATA: return LookupStatus::NotFound;
        case EAI_AGAIN: return LookupStatus::TryAgain;
        case EAI_ADDRFAMILY: return LookupStatus::NoAddress;
        case EAI_MEMORY: return LookupStatus::NoMemory;
        case EAI_SYSTEM: return LookupStatus::SystemError;
        default: return LookupStatus::Failed;
    }
}

bool IsAscii(const std::string& text) {
    // The cast matters where char is signed: byte 0xC3 would otherwise compare as -61 and pass for
    // ASCII.
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

Ipv6Address Ipv6Of(const sockaddr_in6& address) {
    Ipv6Address result;
    std::memcpy(result.bytes.data(), &address.sin6_addr, result.bytes.size());
    result.scope = address.sin6_scope_id;
    return result;
}

// Drops repeats but keeps the resolver's order, and ignores other address families. IPv6 entries
// must also match in scope, since the same link-local address on two interfaces names two
// destinations.
void AddUnique(LookupResult& result, const addrinfo& a) {
    if (a.ai_family == AF_INET) {
        std::uint32_t address = reinterpret_cast<const sockaddr_in*>(a.ai_addr)->sin_addr.s_addr;
        for (std::uint32_t known : result.addresses)
            if (known == address) return;
        result.addresses.push_back(address);
    } else if (a.ai_family == AF_INET6) {
        Ipv6Address address = Ipv6Of(*reinterpret_cast<const sockaddr_in6*>(a.ai_addr));
        for (const Ipv6Address& known : result.addresses6)
            if (known.bytes == address.bytes && known.scope == address.scope) return;
        result.addresses6.push_back(address);
    }
}

LookupResult Resolve(const std::string& typed, LookupFamily family) {
    LookupResult result;
    std::string name = AsciiHostName(typed);
    if (name.empty()) {
        result.status = LookupStatus::NotFound;
        return result;
    }
    addrinfo hints{};
    hints.ai_family = family == LookupFamily::Ipv6 ? AF_INET6 : AF_INET;
    // Without a socket type getaddrinfo lists each address once for each type it supports.
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_CANONNAME;
    addrinfo* list = nullptr;
    int rc = ::getaddrinfo(name.c_str(), nullptr, &hints, &list);
    if (rc != 0) {
        result.status = StatusOf(rc);
        // Must be read before another library call can change errno. It has meaning only when the
        // status is SystemError.
        result.systemError = errno;
        return result;
    }
    // getaddrinfo puts the canonical name in the first entry only.
    result.officialName = list->ai_canonname ? list->ai_canonname : name;
    for (addrinfo* a = list; a; a = a->ai_next) AddUnique(result, *a);
    ::freeaddrinfo(list);
    bool none = result.addresses.empty() && result.addresses6.empty();
    result.status = none ? LookupStatus::NoAddress : LookupStatus::Found;
    return result;
}

// libidn2 (and the libunistring it pulls in) is opened by the first non-ASCII host name rather
// than at every start: together they cost about a millisecond of relocations.
struct IdnCalls {
    decltype(&idn2_to_ascii_8z) toAscii;
    decltype(&idn2_free) free;
};

// The library is not closed again, because the returned pointers lead into it. Both functions must
// be found, or the result is null.
const IdnCalls* OpenIdn() {
    static IdnCalls calls;
    void* library = dlopen("libidn2.so.0", RTLD_LAZY | RTLD_LOCAL);
    if (!library) return nullptr;
    calls.toAscii = reinterpret_cast<decltype(&idn2_to_ascii_8z)>(dlsym(library, "idn2_to_ascii_8z"));
    calls.free = reinterpret_cast<decltype(&idn2_free)>(dlsym(library, "idn2_free"));
    return calls.toAscii && calls.free ? &calls : nullptr;
}

// Null when libidn2 cannot be opened: a non-ASCII name then has no ASCII form.
const IdnCalls* Idn() {
    // Initialised once even when several look-up threads arrive together; a failed opening is
    // remembered as well and not tried again.
    static const IdnCalls* calls = OpenIdn();
    return calls;
}

// Resetting the field to -1 lets the destructor call this again after a failed start without
// closing the descriptor twice.
void CloseReadyFd(HostLookup::Shared& shared) {
    if (shared.readyFd >= 0) ::close(shared.readyFd);
    shared.readyFd = -1;
}

}  // namespace

std::string AsciiHostName(const std::string& name) {
    if (IsAscii(name)) return name;
    const IdnCalls* idn = Idn();
    char* ascii = nullptr;
    if (!idn || idn->toAscii(name.c_str(), &ascii, IDN2_NFC_INPUT | IDN2_NONTRANSITIONAL) != IDN2_OK)
        return "";
    std::string result = ascii;
    // The string was allocated by libidn2 and has to go back through its own free function.
    idn->free(ascii);
    return result;
}

// AI_NUMERICHOST keeps getaddrinfo from asking a name server. On false, *address is left as it
// was.
bool ParseIpv6Literal(const std::string& text, Ipv6Address* address) {
    addrinfo hints{};
    hints.ai_family = AF_INET6;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICHOST;
    addrinfo* list = nullptr;
    if (text.empty() || ::getaddrinfo(text.c_str(), nullptr, &hints, &list) != 0) return false;
    bool found = list && list->ai_family == AF_INET6;
    if (found) *address = Ipv6Of(*reinterpret_cast<const sockaddr_in6*>(list->ai_addr));
    ::freeaddrinfo(list);
    return found;
}

// A failure to create the eventfd or the thread does not throw: it is stored as a SystemError
// result with done already set, so callers handle it like a look-up that ended.
HostLookup::HostLookup(std::string name, LookupFamily family) : shared_(std::make_shared<Shared>()) {
    shared_->readyFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (shared_->readyFd < 0) {
        shared_->result.status = LookupStatus::SystemError;
        shared_->result.systemError = errno;
        shared_->done = true;
        return;
    }
    std::chrono::milliseconds delay = ResolverDelay();
    try {
        StartThread(std::move(name), family, delay);
    } catch (const std::system_error& failure) {
        shared_->result.status = LookupStatus::SystemError;
        shared_->result.systemError = failure.code().value();
        shared_->done = true;
        CloseReadyFd(*shared_);
    }
}

// The thread captures the shared state and not `this`, since the HostLookup may be destroyed
// first. It is detached because a running getaddrinfo cannot be interrupted and the destructor
// must not wait for it.
void HostLookup::StartThread(std::string name, LookupFamily family, std::chrono::milliseconds delay) {
    std::thread([shared = shared_, name = std::move(name), family, delay] {
        {
            std::unique_lock<std::mutex> lock(shared->mutex);
            if (shared->abandonedChanged.wait_for(lock, delay, [&] { return shared->abandoned; })) return;
        }
        // Runs without the lock, so Done() and the destructor do not block for the length of the
        // resolution.
        LookupResult result = Resolve(name, family);
        std::lock_guard<std::mutex> lock(shared->mutex);
        // The destructor closes the descriptor under this same mutex, so the write below cannot
        // reach a closed or reused number.
        if (shared->abandoned) return;
        shared->result = std::move(result);
        shared->done = true;
        // An eventfd takes an 8-byte count. Nothing here reads it back, so the descriptor stays
        // readable once the result is stored.
        std::uint64_t one = 1;
        (void)!::write(shared->readyFd, &one, sizeof one);
    }).detach();
}

HostLookup::~HostLookup() {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    shared_->abandoned = true;
    CloseReadyFd(*shared_);
    shared_->abandonedChanged.notify_all();
}

// -1 once the lookup failed to start: there is nothing to wait for, Done() is already true.
int HostLookup::ReadyFd() const {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    return shared_->readyFd;
}

bool HostLookup::Done() const {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    return shared_->done;
}

LookupResult HostLookup::Take() {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    return std::move(shared_->result);
}

}  // namespace platform::net
