#include "launcher/manifest.h"

#include "platform/strings.h"

bool IsManifestName(const char* name) {
    return lstrcmpi(name, MANIFEST_NAME) == 0;
}

bool ParseManifest(std::string_view text, std::map<std::string, std::string>* digests) {
    digests->clear();
    while (!text.empty()) {
        std::string_view::size_type end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        if (line.size() < 67 || line.substr(64, 2) != "  ") return false;
        std::string_view digest = line.substr(0, 64);
        if (digest.find_first_not_of("0123456789abcdef") != std::string_view::npos) return false;
        if (!digests->emplace(std::string(line.substr(66)), std::string(digest)).second) return false;
    }
    return true;
}

std::string FirstMismatch(const Manifest& manifest) {
    if (!manifest.present) return std::string();
    if (!manifest.readable) return MANIFEST_NAME;
    std::map<std::string, std::string> unmatched = manifest.digests;
    for (const auto& [name, digest] : manifest.seen) {
        if (IsManifestName(name.c_str())) continue;
        auto listed = unmatched.find(name);
        if (listed == unmatched.end() || listed->second != digest) return name;
        unmatched.erase(listed);
    }
    return unmatched.empty() ? std::string() : unmatched.begin()->first;
}

bool HashingSink::Write(const std::uint8_t* data, std::size_t count) {
    hash_.Update(data, count);
    if (capture_) {
        if (capture_->size() + count > MANIFEST_CAPACITY)
            overflowed = true;
        else
            capture_->append(reinterpret_cast<const char*>(data), count);
    }
    return inner_ == nullptr || inner_->Write(data, count);
}
