// Glyph runs placed at whole-pixel advances, shared by every call that draws text. Internal to
// platform/gdi.
#pragma once

#include <cairo.h>

#include <string_view>

#include "platform/gdi/font_cache.h"

namespace platform::gdi {

// Draws UTF-8 text (a byte outside a valid sequence as its Latin-1 character) with the top of its
// character cell at y; dx, when given, holds each byte's advance. Returns the width drawn.
int DrawGlyphRun(cairo_t* cr, const FontFace& face, int x, int y, std::string_view text, const int* dx,
                 COLORREF colour);

}  // namespace platform::gdi
