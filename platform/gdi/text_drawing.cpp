#include "platform/gdi/text_drawing.h"

#include <vector>

#include "platform/gdi/device_context.h"

namespace platform::gdi {

int DrawGlyphRun(cairo_t* cr, const FontFace& face, int x, int y, std::string_view text, const int* dx,
                 COLORREF colour) {
    std::vector<cairo_glyph_t> glyphs;
    glyphs.reserve(text.size());
    int pen = x;
    int baseline = y + face.metrics.tmAscent;
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        glyphs.push_back(
            cairo_glyph_t{face.glyphs[c], static_cast<double>(pen), static_cast<double>(baseline)});
        pen += dx ? dx[i] : face.advances[c];
    }
    SetSourceColour(cr, colour);
    cairo_set_scaled_font(cr, face.scaled.get());
    cairo_show_glyphs(cr, glyphs.data(), static_cast<int>(glyphs.size()));
    int width = pen - x;
    int line = std::max(1, face.metrics.tmHeight / 16);
    if (face.underline) {
        cairo_rectangle(cr, x, baseline + 1, width, line);
        cairo_fill(cr);
    }
    if (face.strikeOut) {
        cairo_rectangle(cr, x, baseline - face.metrics.tmAscent / 3, width, line);
        cairo_fill(cr);
    }
    return width;
}

}  // namespace platform::gdi
