// The caret: one per task, drawn by inverting its rectangle while shown. It does not blink, so an
// idle program never wakes and snapshots are stable.
#include "platform/core/caret.h"

#include "platform/core/window_store.h"
#include "platform/gdi.h"
#include "platform/internal/draw_target.h"
#include "platform/window.h"

namespace platform::wm {
namespace {

struct Caret {
    HWND owner = 0;
    int width = 0;
    int height = 0;
    POINT position;
    // Hides nest: each HideCaret adds one and each ShowCaret takes one off. After two HideCaret
    // calls on a shown caret, two ShowCaret calls are needed before it is drawn.
    int hideCount = 1;  // created hidden
    bool drawn = false;
};

Caret& TheCaret() {
    static Caret caret;
    return caret;
}

// Inverting the same rectangle twice restores the pixels, so this both draws and erases. Callers
// check drawn first, and the flag changes only after a real inversion.
void Toggle() {
    Caret& c = TheCaret();
    HDC hdc = GetDC(c.owner);
    if (!hdc) return;
    RECT r{c.position.x, c.position.y, c.position.x + c.width, c.position.y + c.height};
    InvertRect(hdc, &r);
    ReleaseDC(c.owner, hdc);
    c.drawn = !c.drawn;
    NoteDrawn(TopLevelOf(c.owner));
}

void Undraw() {
    if (TheCaret().drawn) Toggle();
}

void Redraw() {
    Caret& c = TheCaret();
    if (c.owner && c.hideCount == 0 && !c.drawn && IsReallyVisible(c.owner)) Toggle();
}

}  // namespace

void CaretWindowGone(HWND hwnd) {
    if (TheCaret().owner == hwnd) TheCaret() = Caret{};
}

}  // namespace platform::wm

using platform::wm::TheCaret;

BOOL CreateCaret(HWND hwnd, HBITMAP, int width, int height) {
    if (!platform::wm::Find(hwnd)) return FALSE;
    DestroyCaret();
    auto& c = TheCaret();
    c.owner = hwnd;
    c.width = width > 0 ? width : GetSystemMetrics(SM_CXBORDER);
    c.height = height > 0 ? height : GetSystemMetrics(SM_CYBORDER);
    return TRUE;
}

BOOL DestroyCaret() {
    auto& c = TheCaret();
    if (!c.owner) return FALSE;
    // A vanished owner has no surface to erase from, so the state is just reset.
    if (platform::wm::Find(c.owner)) platform::wm::Undraw();
    c = platform::wm::Caret{};
    return TRUE;
}

BOOL SetCaretPos(int x, int y) {
    auto& c = TheCaret();
    if (!c.owner) return FALSE;
    // Toggle inverts at the stored position, so the caret must be erased before that changes, or
    // the old mark would stay on screen.
    platform::wm::Undraw();
    c.position = POINT{x, y};
    platform::wm::Redraw();
    return TRUE;
}

BOOL ShowCaret(HWND hwnd) {
    auto& c = TheCaret();
    if (!c.owner || (hwnd && hwnd != c.owner)) return FALSE;
    // The count stops at 0, so surplus ShowCaret calls are not saved up and the next HideCaret
    // still hides.
    if (c.hideCount > 0) --c.hideCount;
    platform::wm::Redraw();
    return TRUE;
}

BOOL HideCaret(HWND hwnd) {
    auto& c = TheCaret();
    if (!c.owner || (hwnd && hwnd != c.owner)) return FALSE;
    platform::wm::Undraw();
    ++c.hideCount;
    return TRUE;
}
