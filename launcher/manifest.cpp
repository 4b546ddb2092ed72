#include "launcher/manifest.h"

#include <algorithm>

#include "launcher/package_reader.h"
#include "platform/lz/szdd.h"
#include "platform/sha256.h"
#include "platform/strings.h"

namespace {
// Passes bytes on to `inner` and keeps them, up to MANIFEST_CAPACITY: the manifest's own record.
class CapturingSink final : public platform::ByteSink {
public:
    explicit CapturingSink(platform::ByteSink& inner) : inner_(inner) {}
    bool Write(const std::uint8_t* data, std::size_t count) override {
        if (text.size() + count > MANIFEST_CAPACITY)
            overflowed = true;
        else
            text.append(reinterpret_cast<const char*>(data), count);
        return inner_.Write(data, count);
    }
    std::string text;
    bool overflowed = false;

private:
    platform::ByteSink& inner_;
};

// The next `size` bytes of the package, counted, and hashed when there is a digest.
class RecordSource final : public platform::ByteSource {
public:
    RecordSource(platform::ByteSource& input, LONG size, platform::Sha256* digest)
        : input_(input), left_(size), digest_(digest) {}
    long Read(std::uint8_t* buffer, std::size_t capacity) override {
        if (left_ <= 0) return 0;
        long n = input_.Read(buffer, std::min(capacity, static_cast<std::size_t>(left_)));
        if (n <= 0) return n;
        if (digest_) digest_->Update(buffer, static_cast<std::size_t>(n));
        left_ -= n;
        count += n;
        return n;
    }
    bool SeekTo(LONG, int) override { return false; }
    bool AtEnd() override { return left_ <= 0 || input_.AtEnd(); }
    LONG count = 0;

private:
    platform::ByteSource& input_;
    LONG left_;
    platform::Sha256* digest_;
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
    platform::NullSink nowhere;
    platform::ByteSink& sink = output ? *output : nowhere;
    platform::Sha256 digest;
    platform::Sha256* hashing = hash || isManifest ? &digest : nullptr;
    LONG count;
    if (isManifest) {
        CapturingSink capture(sink);
        count = CopyBytes(input, size, capture, hashing);
        manifest->present = true;
        manifest->readable = !capture.overflowed && ParseManifest(capture.text, &manifest->digests);
    } else {
        count = CopyBytes(input, size, sink, hashing);
    }
    manifest->seen.emplace_back(name, hashing ? digest.HexDigest() : std::string());
    return count;
}

LONG ExpandNoted(Manifest* manifest, const char* name, platform::ByteSource& input, LONG size,
                 platform::ByteSink& output, bool hash, long* written) {
    platform::Sha256 digest;
    RecordSource record(input, size, hash ? &digest : nullptr);
    *written = platform::lz::ExpandOrCopy(record, output);
    manifest->seen.emplace_back(name, hash ? digest.HexDigest() : std::string());
    return record.count;
}
