// The per-user lock that tells a second instance of a program from the first. Internal to platform/core.
#pragma once

namespace platform {

// Takes the lock of the module for this user and holds it for the life of the process; false
// when another process holds it. The lock lives in $XDG_RUNTIME_DIR, else in the user's own cache
// directory. The first instance also listens there for second starts (see BringToFrontOnSecondStart);
// a second one asks it, without waiting, to bring its window to the front.
bool TakeInstanceLock(const char* moduleName);

// Every wait then notices a second start of the same user and restores and activates the
// program's main window. The endpoint is removed when the program ends.
void BringToFrontOnSecondStart();

}  // namespace platform
