// The icon of a message box: a small window class that draws the stop, question, exclamation
// and information shapes.
#pragma once

#include "platform/types.h"

namespace platform::dialogs {

// The class's name; the window's text names the icon: "stop", "question", "exclamation", "information".
LPCSTR MessageBoxIconClass();

}  // namespace platform::dialogs
