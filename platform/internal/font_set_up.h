// fontconfig's set-up (its configuration, its caches and the default families' matches) costs
// several milliseconds; a start that must wait for the display anyway does it on a helper thread
// meanwhile. Internal to the platform.
#pragma once

namespace platform::gdi {

// Starts the set-up on a helper thread with every signal blocked; once only.
void BeginFontSetUp();
// Returns once the set-up is done, doing it here when nobody began it. Every use of fontconfig
// comes after this.
void AwaitFontSetUp();
// Waits for a set-up that was begun; nothing when none was. The helper must not outlive the
// program's own thread.
void EndFontSetUp();

}  // namespace platform::gdi
