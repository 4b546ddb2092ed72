// Host name resolution on a helper thread, so that the program's thread can keep dispatching
// messages while it waits on the lookup's descriptor.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::net {

enum class LookupStatus { Found, NotFound, TryAgain, Failed, NoAddress, NoMemory, SystemError };

struct Ipv6Address {
    std::array<unsigned char, 16> bytes{};
    std::uint32_t scope = 0;  // the interface of a link-local address, 0 for none
};

struct LookupResult {
    LookupStatus status = LookupStatus::Failed;
    int systemError = 0;  // errno for SystemError
    std::string officialName;
    std::vector<std::uint32_t> addresses;  // IPv4, network byte order, in the resolver's order
    std::vector<Ipv6Address> addresses6;   // only for an IPv6 look-up
};

enum class LookupFamily { Ipv4, Ipv6 };

// The ASCII form of a host name (IDNA 2008 with the UTS #46 mapping); an ASCII name comes back
// as it is. Empty when the name has no such form.
std::string AsciiHostName(const std::string& name);

// An IPv6 literal ("::1", "fe80::1%lo"), read without any look-up.
bool ParseIpv6Literal(const std::string& text, Ipv6Address* address);

// One resolution in flight. Destroying it before Take() abandons it: the thread's result is
// dropped, and the descriptor is closed at once.
class HostLookup {
public:
    // A non-ASCII name is looked up in its ASCII form.
    explicit HostLookup(std::string name, LookupFamily family = LookupFamily::Ipv4);
    ~HostLookup();
    HostLookup(const HostLookup&) = delete;
    HostLookup& operator=(const HostLookup&) = delete;

    int ReadyFd() const;  // readable once the result is there
    bool Done() const;
    LookupResult Take();  // call once Done()

    struct Shared;

private:
    void StartThread(std::string name, LookupFamily family, std::chrono::milliseconds delay);

    std::shared_ptr<Shared> shared_;
};

}  // namespace platform::net
