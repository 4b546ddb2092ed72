/*
 * Checks a package's records against the digest lists that the package itself carries. CopyNoted
 * and ExpandNoted pass each record's bytes on while hashing them, and note its name and digests in
 * the Manifest; a manifest record met by CopyNoted is parsed rather than hashed. FirstMismatch
 * then compares lists and notes, so it must run after the last record. A manifest has to come
 * before the records it lists, because only the kinds already read are hashed.
 */
#include "launcher/manifest.h"

#include <algorithm>
#include <optional>

#include "launcher/package_reader.h"
#include "platform/blake3.h"
#include "platform/lz/szdd.h"
#include "platform/sha256.h"
#include "platform/strings.h"

namespace {
constexpr const char* kManifestNames[DIGEST_KINDS] = {MANIFEST_NAME, SHA256_MANIFEST_NAME};  // by kind

// The kind of the manifest called `name`, if it is one.
std::optional<std::size_t> ManifestKind(const char* name) {
    // lstrcmpi ignores letter case, so a manifest's name is recognised in any spelling of
    // capitals.
    for (std::size_t kind = 0; kind < DIGEST_KINDS; ++kind)
        if (lstrcmpi(name, kManifestNames[kind]) == 0) return kind;
    return std::nullopt;
}

// A record's digests, of each kind the manifests read so far list (one, in every package the
// packer writes), fed from one pass over the bytes.
class RecordDigests final : public platform::Hasher {
public:
    // The kinds are fixed here, for the whole record. A kind left out gives an empty digest, which
    // never equals a listed one, as ParseManifest accepts only 64 digits.
    RecordDigests(const Manifest& manifest, bool hash) {
        if (!hash) return;
        if (manifest.listings[static_cast<std::size_t>(DigestKind::Blake3)].present) blake3_.emplace();
        if (manifest.listings[static_cast<std::size_t>(DigestKind::Sha256)].present) sha256_.emplace();
    }
    void Update(const std::uint8_t* data, std::size_t size) override {
        if (blake3_) blake3_->Update(data, size);
        if (sha256_) sha256_->Update(data, size);
    }
    // Null when nothing is to be hashed, so that the copy goes at the file system's speed.
    platform::Hasher* hasher() { return blake3_ || sha256_ ? this : nullptr; }
    std::array<std::string, DIGEST_KINDS> HexDigests() {
        // The order must be that of kManifestNames, since FirstMismatch uses one index for both.
        return {blake3_ ? blake3_->HexDigest() : std::string(),
                sha256_ ? sha256_->HexDigest() : std::string()};
    }

private:
    std::optional<platform::Blake3> blake3_;
    std::optional<platform::Sha256> sha256_;
};

// Passes bytes on to `inner` and keeps them, up to MANIFEST_CAPACITY: the manifest's own record.
class CapturingSink final : public platform::ByteSink {
public:
    explicit CapturingSink(platform::ByteSink& inner) : inner_(inner) {}
    bool Write(const std::uint8_t* data, std::size_t count) override {
        // A block that does not fit is dropped whole, yet a later, smaller one may still be added,
        // so the text is of no use once overflowed is set. The inner sink gets every block
        // regardless.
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
    RecordSource(platform::ByteSource& input, LONG size, platform::Hasher* digest)
        : input_(input), left_(size), digest_(digest) {}
    long Read(std::uint8_t* buffer, std::size_t capacity) override {
        if (left_ <= 0) return 0;
        // Never asks for more than the record has left: with 10 bytes left and room for 4096 it
        // asks for 10, and the next record's header stays unread.
        long n = input_.Read(buffer, std::min(capacity, static_cast<std::size_t>(left_)));
        if (n <= 0) return n;
        if (digest_) digest_->Update(buffer, static_cast<std::size_t>(n));
        left_ -= n;
        count += n;
        return n;
    }
    // Bytes are counted and hashed as they pass, so going back would count them twice.
    bool SeekTo(LONG, int) override { return false; }
    bool AtEnd() override { return left_ <= 0 || input_.AtEnd(); }
    LONG count = 0;

private:
    platform::ByteSource& input_;
    LONG left_;
    platform::Hasher* digest_;
};
}  // namespace

bool IsManifestName(const char* name) {
    return ManifestKind(name).has_value();
}

bool ParseManifest(std::string_view text, std::map<std::string, std::string>* digests) {
    digests->clear();
    while (!text.empty()) {
        std::string_view::size_type end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without LF takes the rest of the text, which ends the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        // 64 digits, two blanks and at least one character of a name make 67. Capital hex digits
        // are refused below, because the digests are compared as plain text.
        if (line.size() < 67 || line.substr(64, 2) != "  ") return false;
        std::string_view digest = line.substr(0, 64);
        if (digest.find_first_not_of("0123456789abcdef") != std::string_view::npos) return false;
        // A name listed twice is refused, as emplace does not insert it again. After a failure the
        // map holds the lines read so far.
        if (!digests->emplace(std::string(line.substr(66)), std::string(digest)).second) return false;
    }
    return true;
}

// Returns an empty string when everything matches, and also when no manifest was present; callers
// tell the two apart by manifest.present.
std::string FirstMismatch(const Manifest& manifest) {
    for (std::size_t kind = 0; kind < DIGEST_KINDS; ++kind) {
        const Manifest::Listing& listing = manifest.listings[kind];
        if (!listing.present) continue;
        if (!listing.readable) return kManifestNames[kind];
        // A working copy from which matched names are struck off. A second record of the same name
        // therefore finds no entry and is reported.
        std::map<std::string, std::string> unmatched = listing.digests;
        for (const Manifest::Seen& record : manifest.seen) {
            if (IsManifestName(record.name.c_str())) continue;
            auto listed = unmatched.find(record.name);
            if (listed == unmatched.end() || listed->second != record.digests[kind]) return record.name;
            unmatched.erase(listed);
        }
        // What remains was listed but never seen in the package; the first such name in the map's
        // order is reported.
        if (!unmatched.empty()) return unmatched.begin()->first;
    }
    return std::string();
}

LONG CopyNoted(Manifest* manifest, const char* name, platform::ByteSource& input, LONG size,
               platform::ByteSink* output, bool hash) {
    platform::NullSink nowhere;
    // Without an output the bytes are still read, hashed and counted, and the input moves on to
    // the next record.
    platform::ByteSink& sink = output ? *output : nowhere;
    if (std::optional<std::size_t> kind = ManifestKind(name)) {
        CapturingSink capture(sink);
        LONG count = CopyBytes(input, size, capture);
        Manifest::Listing& listing = manifest->listings[*kind];
        listing.present = manifest->present = true;
        // A manifest that is too long or malformed stays present but unreadable, so FirstMismatch
        // reports it by its own name instead of passing the package as one without a list.
        listing.readable = !capture.overflowed && ParseManifest(capture.text, &listing.digests);
        manifest->seen.push_back({name, {}});
        return count;
    }
    RecordDigests digests(*manifest, hash);
    LONG count = CopyBytes(input, size, sink, digests.hasher());
    manifest->seen.push_back({name, digests.HexDigests()});
    return count;
}

LONG ExpandNoted(Manifest* manifest, const char* name, platform::ByteSource& input, LONG size,
                 platform::ByteSink& output, bool hash, long* written) {
    RecordDigests digests(*manifest, hash);
    // The digest covers the bytes as stored in the package, before expansion, because hashing
    // happens on the reading side.
    RecordSource record(input, size, digests.hasher());
    *written = platform::lz::ExpandOrCopy(record, output);
    manifest->seen.push_back({name, digests.HexDigests()});
    // The count is of package bytes consumed; the expansion's own result, negative for a failure,
    // goes to written.
    return record.count;
}
