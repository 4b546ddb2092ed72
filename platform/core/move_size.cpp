#include "platform/core/move_size.h"

#include <algorithm>

#include "platform/backend/backend.h"
#include "platform/core/window_store.h"
#include "platform/window.h"

namespace platform::wm {
namespace {

constexpr int kKeyStep = 8;  // pixels per arrow key

bool MovesLeft(int edge) {
    return edge == HTLEFT || edge == HTTOPLEFT || edge == HTBOTTOMLEFT;
}
bool MovesRight(int edge) {
    return edge == HTRIGHT || edge == HTTOPRIGHT || edge == HTBOTTOMRIGHT;
}
bool MovesTop(int edge) {
    return edge == HTTOP || edge == HTTOPLEFT || edge == HTTOPRIGHT;
}
bool MovesBottom(int edge) {
    return edge == HTBOTTOM || edge == HTBOTTOMLEFT || edge == HTBOTTOMRIGHT;
}

// The pointer on the screen: asked of the display when it can tell, since the window moves under
// the pointer while the events already queued still count from its old place.
POINT PointerNow(const MSG& msg) {
    POINT p;
    if (backend::Current().PointerOnScreen(&p)) return p;
    return msg.pt;
}

// The edge that the arrow key starts sizing, from the keyboard: the first arrow picks it.
int EdgeForKey(UINT key) {
    switch (key) {
        case VK_LEFT: return HTLEFT;
        case VK_RIGHT: return HTRIGHT;
        case VK_UP: return HTTOP;
        case VK_DOWN: return HTBOTTOM;
        default: return 0;
    }
}

RECT Dragged(const RECT& start, int edge, bool sizing, int dx, int dy) {
    RECT r = start;
    if (!sizing) {
        OffsetRect(&r, dx, dy);
        return r;
    }
    int minimum = GetSystemMetrics(SM_CYCAPTION) * 2;
    if (MovesLeft(edge)) r.left = std::min(start.left + dx, start.right - minimum);
    if (MovesRight(edge)) r.right = std::max(start.right + dx, start.left + minimum);
    if (MovesTop(edge)) r.top = std::min(start.top + dy, start.bottom - minimum);
    if (MovesBottom(edge)) r.bottom = std::max(start.bottom + dy, start.top + minimum);
    return r;
}

}  // namespace

int SizingEdgeAt(int width, int height, int frame, int corner, POINT p) {
    bool left = p.x < frame, right = p.x >= width - frame;
    bool top = p.y < frame, bottom = p.y >= height - frame;
    if (!left && !right && !top && !bottom) return HTBORDER;
    // Along a side, the last `corner` pixels belong to the corner.
    if (top || bottom) {
        if (p.x < corner) left = true;
        if (p.x >= width - corner) right = true;
    }
    if (left || right) {
        if (p.y < corner) top = true;
        if (p.y >= height - corner) bottom = true;
    }
    if (top) return left ? HTTOPLEFT : (right ? HTTOPRIGHT : HTTOP);
    if (bottom) return left ? HTBOTTOMLEFT : (right ? HTBOTTOMRIGHT : HTBOTTOM);
    return left ? HTLEFT : HTRIGHT;
}

void TrackMoveSize(HWND hwnd, bool sizing, int edge, POINT grabbed) {
    RECT start;
    if (!GetWindowRect(hwnd, &start)) return;
    bool byMouse = edge != 0;
    POINT anchor = grabbed;
    if (!byMouse && !backend::Current().PointerOnScreen(&anchor)) GetCursorPos(&anchor);
    int keyX = 0, keyY = 0;  // the keyboard's offset so far
    RECT now = start;
    auto place = [&](const RECT& r) {
        if (EqualRect(&r, &now)) return;
        now = r;
        MoveWindow(hwnd, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
    };
    SetCapture(hwnd);
    MSG msg;
    bool done = false;
    while (!done && IsWindow(hwnd)) {
        if (!GetMessage(&msg, 0, 0, 0)) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        switch (msg.message) {
            case WM_MOUSEMOVE: {
                // From the keyboard the mouse takes over the edges the keys picked.
                if (!byMouse && sizing && edge == 0) break;
                POINT p = PointerNow(msg);
                place(Dragged(start, edge, sizing, p.x - anchor.x + keyX, p.y - anchor.y + keyY));
                break;
            }
            case WM_LBUTTONUP:
                if (!byMouse) break;
                // Where the button was let go, whatever moves are still on their way.
                if (POINT p = PointerNow(msg); true)
                    place(Dragged(start, edge, sizing, p.x - anchor.x + keyX, p.y - anchor.y + keyY));
                done = true;
                break;
            case WM_LBUTTONDOWN:
                if (!byMouse) done = true;
                break;
            case WM_KEYDOWN:
            case WM_SYSKEYDOWN: {
                UINT key = static_cast<UINT>(msg.wParam);
                if (key == VK_RETURN) {
                    done = true;
                } else if (key == VK_ESCAPE) {
                    place(start);
                    done = true;
                } else if (int picked = EdgeForKey(key)) {
                    if (sizing && edge == 0) edge = picked;
                    if (key == VK_LEFT) keyX -= kKeyStep;
                    if (key == VK_RIGHT) keyX += kKeyStep;
                    if (key == VK_UP) keyY -= kKeyStep;
                    if (key == VK_DOWN) keyY += kKeyStep;
                    POINT p = anchor;
                    if (byMouse) p = PointerNow(msg);
                    place(Dragged(start, edge, sizing, p.x - anchor.x + keyX, p.y - anchor.y + keyY));
                }
                break;
            }
            case WM_KEYUP:
            case WM_SYSKEYUP:
            case WM_CHAR:
            case WM_SYSCHAR: break;
            default: DispatchMessage(&msg);
        }
    }
    ReleaseCapture();
}

}  // namespace platform::wm
