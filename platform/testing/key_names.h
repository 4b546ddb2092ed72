// Key names of the driver's `key` command ("F3", "Ctrl+C", "Shift+Tab", "Alt+N", "Enter").
#pragma once

#include <string_view>

#include "platform/types.h"

namespace platform::driver {

struct KeyStroke {
    UINT virtualKey = 0;
    char character = 0;  // what the key types without Ctrl or Alt (0 for none)
    bool shift = false, control = false, alt = false;
};

// False for a name that is not a key.
bool ParseKeyName(std::string_view name, KeyStroke* out);

}  // namespace platform::driver
