/*
 * Writes the clip area of a window's surface to a PNG file once pending drawing is done.
 */
#include "platform/snapshot.h"

#include "platform/internal/deferred_text.h"
#include "platform/internal/draw_target.h"
#include "platform/internal/window_surface.h"

namespace platform {

BOOL SnapshotWindow(HWND hwnd, const char* path) {
    wm::DrawTarget target;
    if (!path || !wm::GetDrawTarget(hwnd, true, &target) || !target.surface) return FALSE;
    if (target.clip.right <= target.clip.left || target.clip.bottom <= target.clip.top) return FALSE;
    // Titles and postponed text must be painted before the surface is read, or the picture would
    // lack them.
    wm::PaintChangedTitlesNow();
    gdi::DrawDeferredText();
    return gdi::WriteSurfacePng(target.surface, target.clip, path) ? TRUE : FALSE;
}

}  // namespace platform
