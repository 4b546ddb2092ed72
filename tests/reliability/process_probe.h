// What a running program holds, read from /proc while it idles: its open descriptors and its
// peak memory.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// Memory figures mean nothing under AddressSanitizer, whose quarantine holds freed blocks.
#if defined(__SANITIZE_ADDRESS__)
#define UNDER_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define UNDER_ADDRESS_SANITIZER 1
#endif
#endif

namespace reliability {

// The targets of the process's descriptors with their numbers dropped ("socket" for a network
// one, "unix socket", "pipe", "anon_inode:[eventfd]", or the name of a file without its
// directory), sorted. SocketCount counts the network sockets.
std::vector<std::string> DescriptorKinds(pid_t pid);
int SocketCount(const std::vector<std::string>& kinds);
// Peak resident set size (VmHWM) and current one (VmRSS) in KiB; -1 when unreadable.
long PeakRssKib(pid_t pid);
long RssKib(pid_t pid);

}  // namespace reliability
