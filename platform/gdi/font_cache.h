// Font faces resolved through fontconfig, with the integer metrics and advances that text is both
// measured and drawn with. Internal to platform/gdi.
#pragma once

#include <cairo.h>

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "platform/gdi.h"
#include "platform/internal/graphics_holders.h"

namespace platform::gdi {

struct FontFace {
    std::string family;  // the family fontconfig gave
    holders::ScaledFont scaled;
    double emPixels = 0;
    bool fixedPitch = false;
    bool underline = false;
    bool strikeOut = false;
    TEXTMETRIC metrics;
    // Every character of the 8-bit (Latin-1) set: its glyph and its advance in whole pixels.
    std::array<unsigned long, 256> glyphs{};
    std::array<int, 256> advances{};

    int Width(std::string_view text) const {
        int width = 0;
        for (unsigned char c : text) width += advances[c];
        return width;
    }
};

// The face for a logical font; the same request gives the same shared face.
std::shared_ptr<const FontFace> ResolveFont(const LOGFONT& font);

// The family a face name is asked of fontconfig as ("Helv" → "DejaVu Sans", …).
std::string FamilyFor(const LOGFONT& font);

}  // namespace platform::gdi
