// The clipboard holds text only; the backend keeps it (the desktop's clipboard, or memory).
#include <cstring>
#include <string>

#include "platform/backend/backend.h"
#include "platform/memory.h"
#include "platform/window.h"

namespace {

struct Clipboard {
    bool open = false;
    HGLOBAL lastRead = 0;  // the block GetClipboardData handed out, until CloseClipboard
};

Clipboard& TheClipboard() {
    static Clipboard clipboard;
    return clipboard;
}

void FreeLastRead() {
    Clipboard& c = TheClipboard();
    if (c.lastRead) GlobalFree(c.lastRead);
    c.lastRead = 0;
}

}  // namespace

BOOL OpenClipboard(HWND) {
    if (TheClipboard().open) return FALSE;
    TheClipboard().open = true;
    return TRUE;
}

BOOL CloseClipboard() {
    if (!TheClipboard().open) return FALSE;
    // A block handed out by GetClipboardData is valid only while the clipboard is open; freed
    // here, it cannot outlive the program unfreed.
    FreeLastRead();
    TheClipboard().open = false;
    return TRUE;
}

BOOL EmptyClipboard() {
    if (!TheClipboard().open) return FALSE;
    FreeLastRead();
    platform::backend::Current().SetClipboardText(std::string());
    return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
    if (!TheClipboard().open || format != CF_TEXT) return 0;
    const char* text = static_cast<const char*>(GlobalLock(data));
    if (!text) return 0;
    // The block need not be terminated: its size bounds the text.
    std::string copy(text, strnlen(text, GlobalSize(data)));
    GlobalUnlock(data);
    platform::backend::Current().SetClipboardText(copy);
    // The clipboard owns the block from now on; the text lives on in the backend.
    GlobalFree(data);
    return data;
}

HANDLE GetClipboardData(UINT format) {
    if (!TheClipboard().open || format != CF_TEXT) return 0;
    std::string text = platform::backend::Current().ClipboardText();
    if (text.empty()) return 0;
    FreeLastRead();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(text.size() + 1));
    char* p = static_cast<char*>(GlobalLock(block));
    if (!p) return 0;
    std::memcpy(p, text.c_str(), text.size() + 1);
    GlobalUnlock(block);
    TheClipboard().lastRead = block;
    return block;
}

BOOL IsClipboardFormatAvailable(UINT format) {
    return format == CF_TEXT && !platform::backend::Current().ClipboardText().empty() ? TRUE : FALSE;
}
