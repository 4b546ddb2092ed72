#include "platform/internal/backend.h"
#include "platform/window.h"

BOOL MessageBeep(UINT) {
    platform::backend::Current().Beep();
    return TRUE;
}
