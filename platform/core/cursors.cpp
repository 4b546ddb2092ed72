// Cursors: the system cursors by number, the current cursor and the mouse position.
#include "platform/backend/backend.h"
#include "platform/core/input_queue.h"
#include "platform/window.h"

namespace {

HCURSOR current = 0;
POINT cursorPos;

bool IsSystemCursor(WORD id) {
    return id >= RESOURCE_ID(IDC_ARROW) && id <= RESOURCE_ID(IDC_CROSS);
}

}  // namespace

void platform::wm::NoteCursorPos(POINT screen) {
    cursorPos = screen;
}

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name) {
    // The programs carry no cursors of their own; a system cursor's handle is its number.
    if (instance != 0 || !IS_INTRESOURCE(name)) return 0;
    WORD id = RESOURCE_ID(name);
    return IsSystemCursor(id) ? id : 0;
}

HCURSOR SetCursor(HCURSOR cursor) {
    HCURSOR previous = current;
    if (cursor != current && cursor != 0) platform::backend::Current().SetCursor(cursor);
    current = cursor;
    return previous;
}

HCURSOR GetCursor() {
    return current;
}

BOOL GetCursorPos(POINT* p) {
    if (!p) return FALSE;
    *p = cursorPos;
    return TRUE;
}
