#include "launcher/manifest.h"

#include "launcher/package_reader.h"
#include "platform/sha256.h"
#include "platform/strings.h"

namespace {
// Passes bytes on to `inner` (when there is one) and hashes them; keeps them too in `capture`,
// up to MANIFEST_CAPACITY, when asked.
class HashingSink final : public platform::ByteSink {
public:
    HashingSink(platform::ByteSink* inner, std::string* capture) : inner_(inner), capture_(capture) {}
    bool Write(const std::uint8_t* data, std::size_t count) override {
        hash_.Update(data, count);
        if (capture_) {
            if (capture_->size() + count > MANIFEST_CAPACITY)
                overflowed = true;
            else
                capture_->append(reinterpret_cast<const char*>(data), count);
        }
        return inner_ == nullptr || inner_->Write(data, count);
    }
    std::string HexDigest() { return hash_.HexDigest(); }
    bool overflowed = false;

private:
    platform::ByteSink* inner_;
    std::string* capture_;
    platform::Sha256 hash_;
};
}  // namespace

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

LONG CopyNoted(Manifest* manifest, const char* name, platform::ByteSource& input, LONG size,
               platform::ByteSink* output, bool hash) {
    bool isManifest = IsManifestName(name);
    std::string manifestText;
    HashingSink hashing(output, isManifest ? &manifestText : nullptr);
    LONG count = hash || isManifest || output == nullptr ? CopyBytes(input, size, hashing)
                                                         : CopyBytes(input, size, *output);
    manifest->seen.emplace_back(name, hash || isManifest ? hashing.HexDigest() : std::string());
    if (isManifest) {
        manifest->present = true;
        manifest->readable = !hashing.overflowed && ParseManifest(manifestText, &manifest->digests);
    }
    return count;
}
