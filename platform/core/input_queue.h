// Input from the backend and the driver, turned into messages. Internal to platform/core.
#pragma once

#include "platform/types.h"

namespace platform::wm {

// Takes one input event and posts the messages it makes; false when there was none.
bool PumpInput();
// Driver input is waiting (backend input shows on its descriptor).
bool QueuedInputPending();
// Where the mouse was last seen, on the screen.
void NoteCursorPos(POINT screen);
// The character a key gives on the keyboard the platform assumes (US layout), 0 for none.
char CharacterForKey(unsigned virtualKey, bool shift, bool control);

}  // namespace platform::wm
