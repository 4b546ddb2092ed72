/*
 * Saves a window's picture as a PNG file. It finds the surface the window draws on, copies the
 * window's part of it into a separate image and lets cairo write that.
 */
#include "platform/snapshot.h"

#include <cairo.h>

#include "platform/internal/deferred_text.h"
#include "platform/internal/draw_target.h"

namespace platform {

BOOL SnapshotWindow(HWND hwnd, const char* path) {
    wm::DrawTarget target;
    if (!path || !wm::GetDrawTarget(hwnd, true, &target) || !target.surface) return FALSE;
    int width = target.clip.right - target.clip.left;
    int height = target.clip.bottom - target.clip.top;
    if (width <= 0 || height <= 0) return FALSE;
    // Text still held back must reach the surface before its pixels are copied.
    gdi::DrawDeferredText();
    cairo_surface_flush(target.surface);
    cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(picture);
    // The negative offset brings the clip's top-left corner to the picture's (0, 0).
    cairo_set_source_surface(cr, target.surface, -target.clip.left, -target.clip.top);
    cairo_paint(cr);
    cairo_destroy(cr);
    bool written = cairo_surface_write_to_png(picture, path) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(picture);
    return written ? TRUE : FALSE;
}

}  // namespace platform
