// The window classes the platform keeps for its own windows (dialogs, menu pop-ups, message box
// icons), each registered once, on first use.
#pragma once

#include "platform/window.h"

namespace platform {

// Registers `name` with `proc` and the arrow cursor; returns `name`. Callers keep the result in
// a function-local static so that the class is registered only once.
LPCSTR RegisterPrivateClass(LPCSTR name, WindowProc proc);

}  // namespace platform
