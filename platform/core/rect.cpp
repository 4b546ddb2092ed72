// Rectangle helpers and MulDiv.
#include <algorithm>
#include <cstdint>

#include "platform/types.h"

BOOL SetRect(RECT* r, int left, int top, int right, int bottom) {
    if (!r) return FALSE;
    *r = RECT{left, top, right, bottom};
    return TRUE;
}

BOOL SetRectEmpty(RECT* r) {
    return SetRect(r, 0, 0, 0, 0);
}

// A null pointer counts as empty, and so does a zero or negative width or height.
BOOL IsRectEmpty(const RECT* r) {
    return !r || r->right <= r->left || r->bottom <= r->top;
}

// The right and bottom edges lie outside: {0, 0, 10, 10} holds (9, 9) but not (10, 9).
BOOL PtInRect(const RECT* r, POINT p) {
    return r && p.x >= r->left && p.x < r->right && p.y >= r->top && p.y < r->bottom;
}

BOOL OffsetRect(RECT* r, int dx, int dy) {
    if (!r) return FALSE;
    r->left += dx;
    r->right += dx;
    r->top += dy;
    r->bottom += dy;
    return TRUE;
}

// Both sides move, so the width grows by twice dx; negative values shrink the rectangle and can
// leave it empty.
BOOL InflateRect(RECT* r, int dx, int dy) {
    if (!r) return FALSE;
    r->left -= dx;
    r->right += dx;
    r->top -= dy;
    r->bottom += dy;
    return TRUE;
}

BOOL IntersectRect(RECT* out, const RECT* a, const RECT* b) {
    if (!out || !a || !b) return FALSE;
    // Built in a local first, so out may be the same rectangle as a or b.
    RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
           std::min(a->bottom, b->bottom)};
    if (IsRectEmpty(&r)) {
        SetRectEmpty(out);
        return FALSE;
    }
    *out = r;
    return TRUE;
}

// An empty input adds nothing, wherever it lies: the other one is copied unchanged instead of
// being stretched to reach it.
BOOL UnionRect(RECT* out, const RECT* a, const RECT* b) {
    if (!out || !a || !b) return FALSE;
    if (IsRectEmpty(a)) {
        *out = *b;
    } else if (IsRectEmpty(b)) {
        *out = *a;
    } else {
        *out = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                    std::max(a->bottom, b->bottom)};
    }
    if (IsRectEmpty(out)) {
        SetRectEmpty(out);
        return FALSE;
    }
    return TRUE;
}

BOOL EqualRect(const RECT* a, const RECT* b) {
    return a && b && a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

int MulDiv(int a, int b, int c) {
    if (c == 0) return -1;
    std::int64_t product = static_cast<std::int64_t>(a) * b;
    // Round half away from zero, as Windows does.
    std::int64_t half = (c < 0 ? -static_cast<std::int64_t>(c) : c) / 2;
    // The sign is set aside so that adding half rounds away from zero: for -7 * 1 / 2, (7 + 1) / 2
    // is 4 and the result -4.
    bool negative = (product < 0) != (c < 0);
    std::int64_t magnitude = (product < 0 ? -product : product) + half;
    std::int64_t q = magnitude / (c < 0 ? -static_cast<std::int64_t>(c) : c);
    std::int64_t result = negative ? -q : q;
    // -1 reports overflow as well as a zero divisor, and can also be a true quotient.
    if (result > INT32_MAX || result < INT32_MIN) return -1;
    return static_cast<int>(result);
}
