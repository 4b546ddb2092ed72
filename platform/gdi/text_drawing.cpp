#include "platform/gdi/text_drawing.h"

#include <vector>

#include "platform/gdi/device_context.h"
#include "platform/strings.h"

namespace platform::gdi {

int DrawGlyphRun(cairo_t* cr, const FontFace& face, int x, int y, std::string_view text, const int* dx,
                 COLORREF colour) {
    std::vector<cairo_glyph_t> glyphs;
    glyphs.reserve(text.size());
    int pen = x;
    int baseline = y + face.Ascent();
    SetSourceColour(cr, colour);
    // Glyphs go out in runs of one face: a fallback face draws only what the font lacks.
    std::size_t runFace = 0;
    auto flush = [&] {
        if (glyphs.empty()) return;
        cairo_set_scaled_font(cr, face.Scaled(runFace));
        cairo_show_glyphs(cr, glyphs.data(), static_cast<int>(glyphs.size()));
        glyphs.clear();
    };
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t start = pos;
        Glyph glyph = face.GlyphOf(platform::DecodeCharacter(text, &pos));
        if (glyph.face != runFace) {
            flush();
            runFace = glyph.face;
        }
        glyphs.push_back(cairo_glyph_t{glyph.index, static_cast<double>(pen), static_cast<double>(baseline)});
        if (!dx) {
            pen += glyph.advance;
        } else {
            // Advances are given per byte; a character's is the sum over its bytes.
            for (std::size_t i = start; i < pos; ++i) pen += dx[i];
        }
    }
    flush();
    int width = pen - x;
    int line = std::max(1, face.Height() / 16);
    if (face.underline) {
        cairo_rectangle(cr, x, baseline + 1, width, line);
        cairo_fill(cr);
    }
    if (face.strikeOut) {
        cairo_rectangle(cr, x, baseline - face.Ascent() / 3, width, line);
        cairo_fill(cr);
    }
    return width;
}

}  // namespace platform::gdi
