// The services and protocols databases: "name port/proto aliases…" lines, '#' comments.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::net {

struct ServiceEntry {
    std::string name;
    std::vector<std::string> aliases;
    unsigned port = 0;  // host byte order
    std::string protocol;
};

// The first entry whose name or alias is `name` (case-sensitive) and whose protocol is
// `protocol` (any when empty).
std::optional<ServiceEntry> FindService(std::string_view fileText, std::string_view name,
                                        std::string_view protocol);

// The file KESTROVA_SERVICES names, else /etc/services.
std::string ServicesFilePath();

struct ProtocolEntry {
    std::string name;
    std::vector<std::string> aliases;
    int number = 0;
};

// From a built-in table of the protocols the sockets offer.
std::optional<ProtocolEntry> FindProtocol(std::string_view name);

}  // namespace platform::net
