// Host name resolution on a helper thread, so that the program's thread can keep dispatching
// messages while it waits on the lookup's descriptor.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::net {

enum class LookupStatus { Found, NotFound, TryAgain, Failed, NoAddress, NoMemory, SystemError };

struct LookupResult {
    LookupStatus status = LookupStatus::Failed;
    int systemError = 0;  // errno for SystemError
    std::string officialName;
    std::vector<std::uint32_t> addresses;  // IPv4, network byte order, in the resolver's order
};

// One resolution in flight. Destroying it before Take() abandons it: the thread's result is
// dropped, and the descriptor is closed at once.
class HostLookup {
public:
    explicit HostLookup(std::string name);
    ~HostLookup();
    HostLookup(const HostLookup&) = delete;
    HostLookup& operator=(const HostLookup&) = delete;

    int ReadyFd() const;  // readable once the result is there
    bool Done() const;
    LookupResult Take();  // call once Done()

    struct Shared;

private:
    void StartThread(std::string name, std::chrono::milliseconds delay);

    std::shared_ptr<Shared> shared_;
};

}  // namespace platform::net
