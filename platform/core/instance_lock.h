// The per-user lock that tells a second instance of a program from the first. Internal to platform/core.
#pragma once

namespace platform {

// Takes the lock of the module for this user and holds it for the life of the process; false
// when another process holds it. The lock lives in $XDG_RUNTIME_DIR, else /tmp.
bool TakeInstanceLock(const char* moduleName);

}  // namespace platform
