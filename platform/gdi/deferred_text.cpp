/*
 * Holds back one drawing of opaque text, so that text about to be painted over need not be drawn
 * at all. DeferText compares the new box with the kept one, drops or draws the old text, then
 * stores the new. DrawDeferredText empties the same slot, where a null context means nothing is
 * kept.
 */
#include "platform/gdi/deferred_text.h"

#include <utility>

namespace platform::gdi {
namespace {

struct KeptText {
    holders::Context cr;
    double left = 0, top = 0, right = 0, bottom = 0;  // the box in device space
    holders::RectangleList clip;
    std::function<void(cairo_t*)> draw;
};

KeptText kept;

void Forget() {
    kept = KeptText{};
}

// A clip cairo cannot give as rectangles has an error status and counts as different, so the kept
// text is drawn, not dropped.
bool SameClip(const cairo_rectangle_list_t* a, const cairo_rectangle_list_t* b) {
    if (a->status != CAIRO_STATUS_SUCCESS || b->status != CAIRO_STATUS_SUCCESS) return false;
    if (a->num_rectangles != b->num_rectangles) return false;
    for (int i = 0; i < a->num_rectangles; ++i) {
        const cairo_rectangle_t& r = a->rectangles[i];
        const cairo_rectangle_t& s = b->rectangles[i];
        if (r.x != s.x || r.y != s.y || r.width != s.width || r.height != s.height) return false;
    }
    return true;
}

struct ForgetAtExit {
    ~ForgetAtExit() { Forget(); }
} forgetAtExit;

}  // namespace

void DrawDeferredText() {
    if (!kept.cr) return;
    kept.draw(kept.cr.get());
    Forget();
}

void DeferText(holders::Context owned, const RECT& box, std::function<void(cairo_t*)> draw) {
    cairo_t* cr = owned.get();
    KeptText next;
    next.cr = std::move(owned);
    next.left = box.left;
    next.top = box.top;
    next.right = box.right;
    next.bottom = box.bottom;
    // The two contexts may have different origins, so boxes are comparable only in device space.
    cairo_user_to_device(cr, &next.left, &next.top);
    cairo_user_to_device(cr, &next.right, &next.bottom);
    next.clip.reset(cairo_copy_clip_rectangle_list(cr));
    next.draw = std::move(draw);
    bool hidden = kept.cr && cairo_get_target(kept.cr.get()) == cairo_get_target(cr) &&
                  SameClip(kept.clip.get(), next.clip.get()) && next.left <= kept.left &&
                  next.top <= kept.top && next.right >= kept.right && next.bottom >= kept.bottom;
    if (hidden) {
        Forget();
    } else {
        DrawDeferredText();
    }
    kept = std::move(next);
}

}  // namespace platform::gdi
