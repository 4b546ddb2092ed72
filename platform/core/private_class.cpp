/*
 * Registers a window class with the arrow cursor and hands back the name given.
 */
#include "platform/internal/private_class.h"

namespace platform {

LPCSTR RegisterPrivateClass(LPCSTR name, WindowProc proc) {
    WNDCLASS wc;
    wc.lpfnWndProc = proc;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.lpszClassName = name;
    RegisterClass(&wc);
    return name;
}

}  // namespace platform
