/*
 * Passes MessageBeep to the backend, ignoring the type of beep.
 */
#include "platform/backend/backend.h"
#include "platform/window.h"

BOOL MessageBeep(UINT) {
    platform::backend::Current().Beep();
    return TRUE;
}
