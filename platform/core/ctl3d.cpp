// The 3-D controls library: registration succeeds, the 3-D look is the controls' own drawing.
#include "platform/ctl3d.h"

BOOL Ctl3dRegister(HINSTANCE) {
    return TRUE;
}
BOOL Ctl3dAutoSubclass(HINSTANCE) {
    return TRUE;
}
BOOL Ctl3dUnregister(HINSTANCE) {
    return TRUE;
}
BOOL Ctl3dColorChange() {
    return TRUE;
}
