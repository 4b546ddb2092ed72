// Removing what the launcher unpacked.
#include "launcher/briska.h"
#include "platform/files.h"
#include "platform/window.h"

namespace {
// The engine's file may stay busy a moment after its module has ended: retried at a pace, and
// not for ever.
constexpr int kDeleteTries = 100;
constexpr int kDeletePauseMs = 50;
}  // namespace

void deleteEngine(LPCSTR path) {
    for (int tries = 1;
         !FileRemove(path) && FileLastError() == FILE_ERROR_ACCESS_DENIED && tries < kDeleteTries; ++tries) {
        WaitMessageTimeout(kDeletePauseMs);
    }
}

void deleteListed(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) FileRemove(path.c_str());
}
