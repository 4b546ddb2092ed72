// The one answer to "is anybody there to answer a dialog": a display (not lost), or the test driver;
// and the question put to the display server itself.
#include <cstring>

#include "platform/backend/backend.h"
#include "platform/internal/event_loop.h"
#include "platform/program.h"

namespace platform {

bool CanAskUser() {
    if (loop::DisplayLost()) return false;
    return std::strcmp(backend::Current().Name(), "headless") != 0 || loop::HasIdleHook();
}

void ConfirmDisplay() {
    backend::Backend& screen = backend::Current();
    if (!screen.Lost()) screen.AskServerToAnswer();
    if (screen.Lost()) loop::EndForLostDisplay();
}

}  // namespace platform
