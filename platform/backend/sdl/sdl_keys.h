// SDL key codes to Win16 virtual keys. Internal to platform/sdl.
#pragma once

#include <SDL.h>

#include "platform/types.h"

namespace platform::backend {

// 0 for a key the programs have no virtual key for (its character still comes as text).
UINT VirtualKeyFromSdl(SDL_Keycode key);

}  // namespace platform::backend
