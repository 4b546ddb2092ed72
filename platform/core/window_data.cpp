// Window words and longs, the procedure, the extra bytes, the control id and the window text.
#include <cstring>

#include "platform/core/window_store.h"
#include "platform/strings.h"

using platform::wm::Find;
using platform::wm::Window;

namespace {

// Copies sizeof(T) bytes out of the extra bytes and leaves out untouched on failure. With 8 extra
// bytes, a two-byte read at index 6 passes (6 + 2 = 8) and one at index 7 fails.
template <class T>
bool ReadExtra(const Window& w, int index, T* out) {
    // The sign test has to come first: cast to size_t, a negative index becomes a huge number, and
    // the sum could wrap round to a small one.
    if (index < 0 || static_cast<std::size_t>(index) + sizeof(T) > w.extra.size()) return false;
    // memcpy, because index need not be a multiple of T's alignment.
    std::memcpy(out, w.extra.data() + index, sizeof(T));
    return true;
}

template <class T>
bool WriteExtra(Window& w, int index, T value, T* old) {
    // Reading the old value also does the range check for the write, so a bad index changes
    // nothing.
    if (!ReadExtra(w, index, old)) return false;
    std::memcpy(w.extra.data() + index, &value, sizeof(T));
    return true;
}

// Puts the style together from w.style and the four state flags. The flags decide these bits,
// since SetStyle strips them from w.style; WS_DISABLED is the reverse of enabled.
DWORD StyleOf(const Window& w) {
    DWORD style = w.style;
    if (w.visible) style |= WS_VISIBLE;
    if (!w.enabled) style |= WS_DISABLED;
    if (w.minimized) style |= WS_MINIMIZE;
    if (w.maximized) style |= WS_MAXIMIZE;
    return style;
}

void SetStyle(Window& w, DWORD style) {
    // The minimize and maximize bits are dropped here: a style write leaves the minimized and
    // maximized flags as they were.
    w.style = style & ~(WS_VISIBLE | WS_DISABLED | WS_MINIMIZE | WS_MAXIMIZE);
    w.visible = (style & WS_VISIBLE) != 0;
    w.enabled = (style & WS_DISABLED) == 0;
}

// Dialogs keep their message result in their extra bytes; a class without room for it still has one.
bool HoldsMessageResult(const Window& w, int index) {
    return index == DWL_MSGRESULT && w.extra.size() < sizeof(std::intptr_t);
}

}  // namespace

LONG GetWindowLong(HWND hwnd, int index) {
    Window* w = Find(hwnd);
    if (!w) return 0;
    // This comes before the switch, where the index would otherwise reach the default case and
    // look in extra bytes that are too few.
    if (HoldsMessageResult(*w, index)) return static_cast<LONG>(w->messageResult);
    switch (index) {
        case GWL_STYLE: return static_cast<LONG>(StyleOf(*w));
        case GWL_EXSTYLE: return 0;
        case GWL_WNDPROC:
        case GWL_USERDATA: return static_cast<LONG>(GetWindowLongPtr(hwnd, index));
        default: {
            LONG value = 0;
            // A failed read gives 0, which the caller cannot tell from a stored zero.
            return ReadExtra(*w, index, &value) ? value : 0;
        }
    }
}

LONG SetWindowLong(HWND hwnd, int index, LONG value) {
    Window* w = Find(hwnd);
    if (!w) return 0;
    if (HoldsMessageResult(*w, index)) return static_cast<LONG>(SetWindowLongPtr(hwnd, index, value));
    switch (index) {
        case GWL_STYLE: {
            // Read before SetStyle changes the flags that the old style is built from.
            LONG old = static_cast<LONG>(StyleOf(*w));
            SetStyle(*w, static_cast<DWORD>(value));
            return old;
        }
        case GWL_EXSTYLE: return 0;
        case GWL_USERDATA: return static_cast<LONG>(SetWindowLongPtr(hwnd, index, value));
        case GWL_WNDPROC: return 0;  // a procedure does not fit: SetWindowLongPtr
        default: {
            LONG old = 0;
            return WriteExtra(*w, index, value, &old) ? old : 0;
        }
    }
}

std::intptr_t GetWindowLongPtr(HWND hwnd, int index) {
    Window* w = Find(hwnd);
    if (!w) return 0;
    if (HoldsMessageResult(*w, index)) return w->messageResult;
    switch (index) {
        case GWL_WNDPROC: return reinterpret_cast<std::intptr_t>(w->proc);
        case GWL_USERDATA: return w->userData;
        case GWL_STYLE:
        // The Long and Ptr getters call each other without looping: GetWindowLong answers the
        // styles itself, and this function answers the procedure and the user data.
        case GWL_EXSTYLE: return GetWindowLong(hwnd, index);
        default: {
            std::intptr_t value = 0;
            // There must be room for a whole intptr_t. Where that is 8 bytes, index 4 of 8 extra
            // bytes fails (4 + 8 = 12), although a four-byte read there succeeds.
            return ReadExtra(*w, index, &value) ? value : 0;
        }
    }
}

std::intptr_t SetWindowLongPtr(HWND hwnd, int index, std::intptr_t value) {
    Window* w = Find(hwnd);
    if (!w) return 0;
    if (HoldsMessageResult(*w, index)) {
        std::intptr_t old = w->messageResult;
        w->messageResult = value;
        return old;
    }
    switch (index) {
        case GWL_WNDPROC: {
            auto old = reinterpret_cast<std::intptr_t>(w->proc);
            // A null value keeps the current procedure, which is still returned, so this call
            // cannot leave the window without one.
            if (value) w->proc = reinterpret_cast<WindowProc>(value);
            return old;
        }
        case GWL_USERDATA: {
            std::intptr_t old = w->userData;
            w->userData = value;
            return old;
        }
        case GWL_STYLE:
        case GWL_EXSTYLE: return SetWindowLong(hwnd, index, static_cast<LONG>(value));
        default: {
            std::intptr_t old = 0;
            return WriteExtra(*w, index, value, &old) ? old : 0;
        }
    }
}

WORD GetWindowWord(HWND hwnd, int index) {
    Window* w = Find(hwnd);
    if (!w) return 0;
    switch (index) {
        case GWW_ID: return w->id;
        case GWW_HINSTANCE: return w->instance;
        // For a top-level window this is the owner, as GetParent falls back to it.
        case GWW_HWNDPARENT: return GetParent(hwnd);
        default: {
            WORD value = 0;
            return ReadExtra(*w, index, &value) ? value : 0;
        }
    }
}

WORD SetWindowWord(HWND hwnd, int index, WORD value) {
    Window* w = Find(hwnd);
    if (!w) return 0;
    WORD old = 0;
    switch (index) {
        case GWW_ID:
            old = w->id;
            w->id = value;
            return old;
        case GWW_HINSTANCE:
            old = w->instance;
            w->instance = value;
            return old;
        // Not settable here: a new parent also means moving the handle between two child lists,
        // which SetParent does.
        case GWW_HWNDPARENT: return 0;
        default: return WriteExtra(*w, index, value, &old) ? old : 0;
    }
}

int GetDlgCtrlID(HWND hwnd) {
    Window* w = Find(hwnd);
    // A window without a parent reports 0, even when its id field holds something else.
    return w && w->parent ? w->id : 0;
}

BOOL SetWindowText(HWND hwnd, LPCSTR text) {
    // The text goes as a message, so the window's procedure decides what to do with it. Null is
    // replaced by an empty string before it is sent.
    return SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) ? TRUE : FALSE;
}

int GetWindowText(HWND hwnd, LPSTR buffer, int capacity) {
    if (!buffer || capacity <= 0) return 0;
    // Terminated before the message goes out, so the caller has a valid string even if the
    // procedure writes nothing.
    buffer[0] = '\0';
    return static_cast<int>(
        SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(capacity), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND hwnd) {
    return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
}
