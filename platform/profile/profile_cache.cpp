/*
 * Keeps one parsed document per path and serves it again while the file's signature on disk still
 * matches. A store writes the disk first and refreshes the entry afterwards, so the next read
 * finds a match without parsing.
 */
#include "platform/profile/profile_cache.h"

#include <map>

#include "platform/profile/atomic_file.h"
#include "platform/program.h"

namespace platform::profile {
namespace {

struct CachedFile {
    FileSignature signature;
    ProfileDocument document;
};

std::map<std::string, CachedFile>& Cache() {
    static std::map<std::string, CachedFile> cache;
    return cache;
}

}  // namespace

std::string ProfilePath(const char* fileName) {
    std::string name = fileName ? fileName : "";
    if (name.find('/') != std::string::npos) return name;
    return std::string(SettingsDirectory()) + "/" + name;
}

// The pointer leads into the cache: a later re-read of the same path overwrites the document
// behind it, and ForgetCachedDocuments frees it.
const ProfileDocument* CurrentDocument(const std::string& path) {
    CachedFile& cached = Cache()[path];
    FileSignature now = SignatureOf(path);
    if (now.exists && now == cached.signature) return &cached.document;
    // Cleared before the read, so a failed one leaves no stale document and the next call tries
    // again.
    cached = CachedFile{};
    if (!now.exists) return &cached.document;
    std::optional<FileContents> contents = ReadWholeFile(path);
    if (!contents) return nullptr;
    cached.signature = contents->signature;
    cached.document = ProfileDocument::Parse(contents->bytes);
    return &cached.document;
}

bool StoreDocument(const std::string& path, const ProfileDocument& document) {
    if (!ReplaceFileAtomically(path, document.Serialize())) return false;
    CachedFile& cached = Cache()[path];
    cached.document = document;
    cached.signature = SignatureOf(path);
    return true;
}

void ForgetCachedDocuments() {
    Cache().clear();
}

}  // namespace platform::profile
