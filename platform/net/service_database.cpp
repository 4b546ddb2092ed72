/*
 * Looks up services by scanning the text of a services file, and protocols in a small fixed table.
 * FindService cuts off one line at a time, ParseService turns it into an entry or rejects it, and
 * Names compares the name and the aliases; the first match ends the scan. The caller supplies the
 * text, since ServicesFilePath gives only the path.
 */
#include "platform/net/service_database.h"

#include <cstdlib>

namespace platform::net {
namespace {

std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    // Without a '#', find gives npos and substr keeps the whole line.
    line = line.substr(0, line.find('#'));
    std::size_t at = 0;
    while (at < line.size()) {
        at = line.find_first_not_of(" \t\r", at);
        if (at == std::string_view::npos) break;
        std::size_t end = line.find_first_of(" \t\r", at);
        if (end == std::string_view::npos) end = line.size();
        fields.push_back(line.substr(at, end - at));
        at = end;
    }
    return fields;
}

std::optional<ServiceEntry> ParseService(std::string_view line) {
    std::vector<std::string_view> fields = Fields(line);
    if (fields.size() < 2) return std::nullopt;
    std::string_view portAndProtocol = fields[1];
    std::size_t slash = portAndProtocol.find('/');
    // Refuses "/tcp", "80" and "80/": both the port and the protocol must be present.
    if (slash == 0 || slash == std::string_view::npos || slash + 1 == portAndProtocol.size())
        return std::nullopt;
    unsigned port = 0;
    for (char c : portAndProtocol.substr(0, slash)) {
        if (c < '0' || c > '9') return std::nullopt;
        port = port * 10 + static_cast<unsigned>(c - '0');
        // Tested after each digit, so port is at most 655359 (65535 * 10 + 9) when refused and a
        // long run of digits cannot wrap round.
        if (port > 65535) return std::nullopt;
    }
    ServiceEntry entry{std::string(fields[0]), {}, port, std::string(portAndProtocol.substr(slash + 1))};
    for (std::size_t i = 2; i < fields.size(); ++i) entry.aliases.emplace_back(fields[i]);
    return entry;
}

bool Names(const ServiceEntry& entry, std::string_view name) {
    if (entry.name == name) return true;
    for (const std::string& alias : entry.aliases) {
        if (alias == name) return true;
    }
    return false;
}

}  // namespace

std::optional<ServiceEntry> FindService(std::string_view fileText, std::string_view name,
                                        std::string_view protocol) {
    while (!fileText.empty()) {
        std::size_t lf = fileText.find('\n');
        std::string_view line = fileText.substr(0, lf);
        // A last line without a newline removes all that is left; npos + 1 would be 0 and the loop
        // would never end.
        fileText.remove_prefix(lf == std::string_view::npos ? fileText.size() : lf + 1);
        std::optional<ServiceEntry> entry = ParseService(line);
        // Comment lines, blank lines and malformed ones give no entry and are passed over.
        if (entry && Names(*entry, name) && (protocol.empty() || entry->protocol == protocol)) return entry;
    }
    return std::nullopt;
}

std::string ServicesFilePath() {
    const char* named = std::getenv("KESTROVA_SERVICES");
    // A variable that is set but empty counts as unset.
    return named && *named ? named : "/etc/services";
}

std::optional<ProtocolEntry> FindProtocol(std::string_view name) {
    static const ProtocolEntry kProtocols[] = {
        {"ip", {"IP"}, 0}, {"icmp", {"ICMP"}, 1}, {"tcp", {"TCP"}, 6}, {"udp", {"UDP"}, 17}};
    for (const ProtocolEntry& entry : kProtocols) {
        if (entry.name == name) return entry;
        for (const std::string& alias : entry.aliases) {
            if (alias == name) return entry;
        }
    }
    return std::nullopt;
}

}  // namespace platform::net
