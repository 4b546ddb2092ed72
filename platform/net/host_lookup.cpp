#include "platform/net/host_lookup.h"

#include <netdb.h>
#include <netinet/in.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <thread>

namespace platform::net {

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

LookupResult Resolve(const std::string& name) {
    LookupResult result;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_CANONNAME;
    addrinfo* list = nullptr;
    int rc = ::getaddrinfo(name.c_str(), nullptr, &hints, &list);
    if (rc != 0) {
        result.status = StatusOf(rc);
        result.systemError = errno;
        return result;
    }
    result.officialName = list->ai_canonname ? list->ai_canonname : name;
    for (addrinfo* a = list; a; a = a->ai_next) {
        if (a->ai_family != AF_INET) continue;
        std::uint32_t address = reinterpret_cast<const sockaddr_in*>(a->ai_addr)->sin_addr.s_addr;
        bool seen = false;
        for (std::uint32_t known : result.addresses) seen = seen || known == address;
        if (!seen) result.addresses.push_back(address);
    }
    ::freeaddrinfo(list);
    result.status = result.addresses.empty() ? LookupStatus::NoAddress : LookupStatus::Found;
    return result;
}

void CloseReadyFd(HostLookup::Shared& shared) {
    if (shared.readyFd >= 0) ::close(shared.readyFd);
    shared.readyFd = -1;
}

}  // namespace

HostLookup::HostLookup(std::string name) : shared_(std::make_shared<Shared>()) {
    shared_->readyFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (shared_->readyFd < 0) {
        shared_->result.status = LookupStatus::SystemError;
        shared_->result.systemError = errno;
        shared_->done = true;
        return;
    }
    std::chrono::milliseconds delay = ResolverDelay();
    try {
        StartThread(std::move(name), delay);
    } catch (const std::system_error& failure) {
        shared_->result.status = LookupStatus::SystemError;
        shared_->result.systemError = failure.code().value();
        shared_->done = true;
        CloseReadyFd(*shared_);
    }
}

void HostLookup::StartThread(std::string name, std::chrono::milliseconds delay) {
    std::thread([shared = shared_, name = std::move(name), delay] {
        {
            std::unique_lock<std::mutex> lock(shared->mutex);
            if (shared->abandonedChanged.wait_for(lock, delay, [&] { return shared->abandoned; })) return;
        }
        LookupResult result = Resolve(name);
        std::lock_guard<std::mutex> lock(shared->mutex);
        if (shared->abandoned) return;
        shared->result = std::move(result);
        shared->done = true;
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
