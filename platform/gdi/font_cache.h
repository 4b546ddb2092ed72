// Font faces resolved through fontconfig, with the integer metrics and advances that text is both
// measured and drawn with. Internal to platform/gdi.
#pragma once

#include <cairo.h>

#include <array>
#include <bitset>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/gdi.h"
#include "platform/internal/graphics_holders.h"

namespace platform::gdi {

// A character's glyph: which face draws it (0 the font's own face, n its n-th fallback face), the
// glyph there and its advance in whole pixels.
struct Glyph {
    unsigned long index = 0;
    int advance = 0;
    std::size_t face = 0;
};

struct FontFace {
    std::string family;     // the family fontconfig gave
    std::string requested;  // the family asked for, with the weight and slant below
    bool bold = false;
    bool italic = false;
    holders::ScaledFont scaled;
    double emPixels = 0;
    bool fixedPitch = false;
    // Hinted, each advance is the unhinted one rounded to whole pixels (see WidestCharacter).
    bool roundedAdvances = false;
    bool underline = false;
    bool strikeOut = false;
    // Characters past Latin-1, looked up when first met; those the face lacks come from the first
    // face fontconfig's fallback list has them in.
    mutable std::unordered_map<char32_t, Glyph> wide;
    mutable std::vector<holders::ScaledFont> fallbacks;
    mutable std::map<std::string, std::size_t> fallbackFiles;
    mutable holders::FontSet sorted;
    mutable holders::Pattern sortedFrom;
    mutable bool sortTried = false;

    Glyph GlyphOf(char32_t code) const;
    // The scaled font a glyph's face number stands for.
    cairo_scaled_font_t* Scaled(std::size_t faceNumber) const {
        return faceNumber == 0 ? scaled.get() : fallbacks[faceNumber - 1].get();
    }
    // The width of UTF-8 text (a byte outside a valid sequence is its Latin-1 character).
    int Width(std::string_view text) const;
    int Ascent() const { return metrics_.tmAscent; }
    int Height() const { return metrics_.tmHeight; }
    // All of GetTextMetrics; the widths in it come from the characters of the 8-bit set, measured
    // on the first call rather than for every font made.
    const TEXTMETRIC& Metrics() const;

    // Set by ResolveFont: everything but the two widths.
    void SetCellMetrics(const TEXTMETRIC& cell) { metrics_ = cell; }

private:
    int WidestCharacter() const;

    mutable TEXTMETRIC metrics_;
    mutable bool widthsMeasured_ = false;
    // The 8-bit (Latin-1) set, each character measured when first met.
    mutable std::array<Glyph, 256> latin_{};
    mutable std::bitset<256> latinMeasured_;
};

// The face for a logical font; the same request gives the same shared face.
std::shared_ptr<const FontFace> ResolveFont(const LOGFONT& font);

// The family a face name is asked of fontconfig as ("Helv" → "DejaVu Sans", …).
std::string FamilyFor(const LOGFONT& font);

}  // namespace platform::gdi
