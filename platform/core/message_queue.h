// The task's message queue. Internal to platform/core.
#pragma once

#include <poll.h>

#include "platform/window.h"

namespace platform::wm {

// A posted message, a paint, a due timer or unread input is waiting.
bool MessageAvailable();
// Queues a message ahead of all others (the character TranslateMessage makes of a key).
void PostFirst(const MSG& msg);
// Drops posted messages for a window that is going away.
void DropPostedMessages(HWND hwnd);

}  // namespace platform::wm

namespace platform::loop {
// WaitForWork for a loop that takes only some messages: the ones already waiting do not end it.
void WaitPastQueue(pollfd* extra, int extraCount, int timeoutMs);
}  // namespace platform::loop
