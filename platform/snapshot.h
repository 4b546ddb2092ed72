// Pictures of windows, for the test driver and tests.
#pragma once

#include "platform/types.h"

namespace platform {

// Writes what the window shows (its whole window rectangle, frame included) to a PNG file.
BOOL SnapshotWindow(HWND hwnd, const char* path);

}  // namespace platform
