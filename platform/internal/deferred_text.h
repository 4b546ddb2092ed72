// An opaque, clipped text drawn on a window is kept undrawn until something could tell: the next
// drawing on any context, a surface being presented, read, resized or freed. A status line that
// counts a reply's bytes redraws the same box once per received block; only the last of a run of
// such texts is rasterized.
#pragma once

namespace platform::gdi {

// Draws the kept text, if any. Everything that reads or replaces a window surface calls it first.
void DrawDeferredText();

}  // namespace platform::gdi
