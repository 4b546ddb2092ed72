// Input that the test driver feeds in as if a backend had delivered it: the window manager routes
// it exactly like real input (mouse to the window under the point, keys to the focus).
#pragma once

#include "platform/backend/backend.h"

namespace platform::wm {

void QueueInput(const backend::InputEvent& event);

}  // namespace platform::wm
