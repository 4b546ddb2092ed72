// The parsed copies of the profile files in use, re-read only when a file changed on disk, so
// that the many reads of a dialog's set-up cost no parsing.
#pragma once

#include <string>

#include "platform/profile/profile_document.h"

namespace platform::profile {

// The profile file a program names: a bare name lives in the settings directory.
std::string ProfilePath(const char* fileName);

// The document as the file now stands on disk (empty when there is none); null when the file
// exists but cannot be read, so that no write replaces what it could not see.
const ProfileDocument* CurrentDocument(const std::string& path);

// Writes the document to disk atomically and keeps it as the cached copy; false when the file
// could not be written (the cache then still reflects the disk).
bool StoreDocument(const std::string& path, const ProfileDocument& document);

// Drops every cached copy; the next read goes to the disk.
void ForgetCachedDocuments();

}  // namespace platform::profile
