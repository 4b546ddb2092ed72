// The caret. Internal to platform/core.
#pragma once

#include "platform/types.h"

namespace platform::wm {

void CaretWindowGone(HWND hwnd);

}  // namespace platform::wm
