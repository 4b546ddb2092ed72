// The 3-D controls library: registration and the colour-change notification. The 3-D look
// itself is drawn by the platform's controls and dialogs.
#pragma once

#include "platform/types.h"

BOOL Ctl3dRegister(HINSTANCE instance);
BOOL Ctl3dAutoSubclass(HINSTANCE instance);
BOOL Ctl3dUnregister(HINSTANCE instance);
BOOL Ctl3dColorChange();  // export 6
