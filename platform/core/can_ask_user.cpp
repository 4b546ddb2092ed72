// The one answer to "is anybody there to answer a dialog": a display (not lost), or the test driver.
#include <cstring>

#include "platform/backend/backend.h"
#include "platform/internal/event_loop.h"
#include "platform/program.h"

namespace platform {

bool CanAskUser() {
    if (loop::DisplayLost()) return false;
    return std::strcmp(backend::Current().Name(), "headless") != 0 || loop::HasIdleHook();
}

}  // namespace platform
