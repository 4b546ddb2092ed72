// Logical fonts to fontconfig faces. Faces are cached by everything that shapes them, so creating
// the same font again (every dialog does) costs a map look-up.
#include "platform/gdi/font_cache.h"

#include <cairo-ft.h>
#include <fontconfig/fcfreetype.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_ADVANCES_H
#include <strings.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "platform/strings.h"

namespace platform::gdi {
namespace {

constexpr char SANS[] = "DejaVu Sans";
constexpr char MONO[] = "DejaVu Sans Mono";
// The system font's cell, which the fixed dialog base units (8 × 16) are made for.
constexpr int DEFAULT_CELL_HEIGHT = 16;

struct FaceAlias {
    const char* faceName;
    const char* family;
};

constexpr FaceAlias ALIASES[] = {
    {"Helv", SANS},    {"MS Sans Serif", SANS}, {"Arial", SANS},    {"System", SANS},
    {"Courier", MONO}, {"Courier New", MONO},   {"Terminal", MONO}, {"Fixedsys", MONO},
};

bool WantsFixedPitch(const LOGFONT& font) {
    return (font.lfPitchAndFamily & 0x03) == FIXED_PITCH || (font.lfPitchAndFamily & 0xF0) == FF_MODERN;
}

cairo_font_options_t* TextOptions() {
    static cairo_font_options_t* options = [] {
        cairo_font_options_t* o = cairo_font_options_create();
        // Whole-pixel metrics: what text is measured with is what it is drawn with.
        cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_ON);
        cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_SLIGHT);
        return o;
    }();
    return options;
}

// The request as fontconfig completes it before matching or sorting.
holders::Pattern PreparedPattern(const std::string& family, bool bold, bool italic) {
    holders::Pattern owned(FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str())));
    FcPattern* pattern = owned.get();
    if (!pattern) return nullptr;
    FcPatternDel(pattern, FC_WEIGHT);
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternDel(pattern, FC_SLANT);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    cairo_ft_font_options_substitute(TextOptions(), pattern);
    FcDefaultSubstitute(pattern);
    return owned;
}

holders::Pattern MatchPattern(const std::string& family, bool bold, bool italic) {
    holders::Pattern pattern = PreparedPattern(family, bold, italic);
    if (!pattern) return nullptr;
    FcResult result = FcResultNoMatch;
    return holders::Pattern(FcFontMatch(nullptr, pattern.get(), &result));
}

std::string MatchedFamily(FcPattern* matched) {
    FcChar8* name = nullptr;
    if (matched && FcPatternGetString(matched, FC_FAMILY, 0, &name) == FcResultMatch && name)
        return reinterpret_cast<const char*>(name);
    return {};
}

// What fontconfig matched for a family, weight and slant: one look-up serves every size.
struct Match {
    std::string family;
    bool fixedPitch = false;
    bool roundedAdvances = false;
    holders::FontFace fontFace;
};

// Faces are made for light hinting (TextOptions), whose advances FreeType documents as the unhinted
// ones rounded to whole pixels, or for none when the pattern turns hinting off: either way a
// hinted advance is within a pixel of the unhinted one. A pattern that asks for stronger hinting,
// no antialiasing (monochrome hinting), synthetic bold or a transformation can move them further.
bool AdvancesAreRounded(FcPattern* matched) {
    int style = FC_HINT_SLIGHT;
    FcPatternGetInteger(matched, FC_HINT_STYLE, 0, &style);
    FcBool on = FcTrue;
    FcPatternGetBool(matched, FC_ANTIALIAS, 0, &on);
    if (!on || (style != FC_HINT_SLIGHT && style != FC_HINT_NONE)) return false;
    FcMatrix* matrix = nullptr;
    return !(FcPatternGetBool(matched, FC_EMBOLDEN, 0, &on) == FcResultMatch && on) &&
           !(FcPatternGetBool(matched, FC_VERTICAL_LAYOUT, 0, &on) == FcResultMatch && on) &&
           FcPatternGetMatrix(matched, FC_MATRIX, 0, &matrix) != FcResultMatch;
}

const Match* MatchFor(const std::string& family, bool bold, bool italic) {
    static std::map<std::string, std::unique_ptr<Match>> matches;
    std::string key = Format("%s|%d|%d", family.c_str(), bold, italic);
    auto found = matches.find(key);
    if (found != matches.end()) return found->second.get();
    std::unique_ptr<Match>& match = matches[key];
    holders::Pattern matched = MatchPattern(family, bold, italic);
    if (!matched) return nullptr;
    match = std::make_unique<Match>();
    match->family = MatchedFamily(matched.get());
    int spacing = 0;
    match->fixedPitch =
        FcPatternGetInteger(matched.get(), FC_SPACING, 0, &spacing) == FcResultMatch && spacing >= FC_MONO;
    match->roundedAdvances = AdvancesAreRounded(matched.get());
    match->fontFace.reset(cairo_ft_font_face_create_for_pattern(matched.get()));
    return match.get();
}

// A face name fontconfig really has is used as it is; anything else falls back by pitch.
std::string KnownFamilyOr(const std::string& faceName, const char* fallback) {
    static std::map<std::string, std::string> known;
    std::string key = faceName;
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    auto found = known.find(key);
    if (found != known.end()) return found->second.empty() ? fallback : found->second;
    const Match* match = MatchFor(faceName, false, false);
    std::string family = match ? match->family : std::string();
    std::string result = strcasecmp(family.c_str(), faceName.c_str()) == 0 ? family : std::string();
    known[key] = result;
    return result.empty() ? fallback : result;
}

// The glyph for one character in a scaled font; index 0 is the font's "missing" glyph.
Glyph GlyphIn(cairo_scaled_font_t* scaled, const char* utf8, int length) {
    Glyph glyph;
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    if (cairo_scaled_font_text_to_glyphs(scaled, 0, 0, utf8, length, &glyphs, &count, nullptr, nullptr,
                                         nullptr) == CAIRO_STATUS_SUCCESS &&
        count > 0) {
        glyph.index = glyphs[0].index;
        cairo_text_extents_t extents;
        cairo_glyph_t one{glyphs[0].index, 0, 0};
        cairo_scaled_font_glyph_extents(scaled, &one, 1, &extents);
        glyph.advance = static_cast<int>(std::lround(extents.x_advance));
    }
    cairo_glyph_free(glyphs);
    return glyph;
}

holders::ScaledFont ScaledFont(cairo_font_face_t* fontFace, double em) {
    cairo_matrix_t size, identity;
    cairo_matrix_init_scale(&size, em, em);
    cairo_matrix_init_identity(&identity);
    return holders::ScaledFont(cairo_scaled_font_create(fontFace, &size, &identity, TextOptions()));
}

// The glyphs of characters 32..255 as cairo finds them (fontconfig's character map look-up) and
// their unhinted advances in 16.16 pixels, read from the face's metrics table without loading a
// glyph; false when the face is not an outline font throughout (bitmap strikes, a font that hints
// its own shapes) or an advance cannot be read so.
struct Unhinted {
    std::array<FT_UInt, 256> glyph{};
    std::array<FT_Fixed, 256> advance{};
};

bool ReadUnhinted(cairo_scaled_font_t* scaled, Unhinted* unhinted) {
    FT_Face face = cairo_ft_scaled_font_lock_face(scaled);
    if (!face) return false;
    bool read = FT_IS_SCALABLE(face) && !FT_HAS_FIXED_SIZES(face) && !FT_IS_TRICKY(face);
    for (char32_t code = 32; read && code < 256; ++code) {
        unhinted->glyph[code] = FcFreeTypeCharIndex(face, code);
        read = FT_Get_Advance(
                   face, unhinted->glyph[code],
                   FT_LOAD_NO_HINTING | FT_LOAD_IGNORE_GLOBAL_ADVANCE_WIDTH | FT_ADVANCE_FLAG_FAST_ONLY,
                   &unhinted->advance[code]) == 0;
    }
    cairo_ft_scaled_font_unlock_face(scaled);
    return read;
}

// The first face of fontconfig's fallback list for the request that has the character, in the
// same size; its number in face.fallbacks + 1, or 0 when no face has it.
std::size_t FallbackFor(const FontFace& face, char32_t code) {
    if (!face.sortTried) {
        face.sortTried = true;
        face.sortedFrom = PreparedPattern(face.requested, face.bold, face.italic);
        FcResult result = FcResultNoMatch;
        if (face.sortedFrom)
            face.sorted.reset(FcFontSort(nullptr, face.sortedFrom.get(), FcTrue, nullptr, &result));
    }
    if (!face.sorted) return 0;
    for (int i = 0; i < face.sorted->nfont; ++i) {
        FcPattern* candidate = face.sorted->fonts[i];
        FcCharSet* characters = nullptr;
        if (FcPatternGetCharSet(candidate, FC_CHARSET, 0, &characters) != FcResultMatch ||
            !FcCharSetHasChar(characters, code))
            continue;
        FcChar8* file = nullptr;
        FcPatternGetString(candidate, FC_FILE, 0, &file);
        int index = 0;
        FcPatternGetInteger(candidate, FC_INDEX, 0, &index);
        std::string key = Format("%s#%d", file ? reinterpret_cast<const char*>(file) : "", index);
        auto known = face.fallbackFiles.find(key);
        if (known != face.fallbackFiles.end()) return known->second;
        holders::Pattern prepared(FcFontRenderPrepare(nullptr, face.sortedFrom.get(), candidate));
        if (!prepared) continue;
        holders::FontFace fontFace(cairo_ft_font_face_create_for_pattern(prepared.get()));
        holders::ScaledFont scaled = ScaledFont(fontFace.get(), face.emPixels);
        if (cairo_scaled_font_status(scaled.get()) != CAIRO_STATUS_SUCCESS) continue;
        face.fallbacks.push_back(std::move(scaled));
        face.fallbackFiles[key] = face.fallbacks.size();
        return face.fallbacks.size();
    }
    return 0;
}

// Everything but the widths, which FontFace::Metrics adds when first asked.
TEXTMETRIC CellMetricsOf(const FontFace& face, const LOGFONT& font) {
    cairo_font_extents_t extents;
    cairo_scaled_font_extents(face.scaled.get(), &extents);
    TEXTMETRIC tm;
    tm.tmAscent = static_cast<int>(std::lround(extents.ascent));
    tm.tmDescent = static_cast<int>(std::lround(extents.descent));
    tm.tmHeight = tm.tmAscent + tm.tmDescent;
    tm.tmInternalLeading = std::max(0, tm.tmHeight - static_cast<int>(std::lround(face.emPixels)));
    tm.tmExternalLeading = std::max(0, static_cast<int>(std::lround(extents.height)) - tm.tmHeight);
    tm.tmWeight = font.lfWeight == FW_DONTCARE ? FW_NORMAL : font.lfWeight;
    tm.tmItalic = font.lfItalic ? 1 : 0;
    tm.tmUnderlined = font.lfUnderline ? 1 : 0;
    tm.tmStruckOut = font.lfStrikeOut ? 1 : 0;
    tm.tmFirstChar = 32;
    tm.tmLastChar = 255;
    tm.tmDefaultChar = '?';
    tm.tmBreakChar = ' ';
    // Win16 sense: the low bit set means variable pitch.
    tm.tmPitchAndFamily =
        static_cast<BYTE>((face.fixedPitch ? 0 : 1) | (face.fixedPitch ? FF_MODERN : FF_SWISS));
    tm.tmCharSet = ANSI_CHARSET;
    tm.tmDigitizedAspectX = 96;
    tm.tmDigitizedAspectY = 96;
    return tm;
}

int CellHeightAt(cairo_font_face_t* fontFace, double em) {
    holders::ScaledFont probe = ScaledFont(fontFace, em);
    cairo_font_extents_t e;
    cairo_scaled_font_extents(probe.get(), &e);
    return static_cast<int>(std::lround(e.ascent)) + static_cast<int>(std::lround(e.descent));
}

// A positive height asks for the cell (ascent + descent): the largest em, in quarter pixels, whose
// hinted cell is no taller.
double EmForCellHeight(cairo_font_face_t* fontFace, int cell) {
    int reference = CellHeightAt(fontFace, 100);
    if (reference <= 0) return cell;
    double em = std::floor(cell * 100.0 / reference * 4) / 4;
    while (em > 1 && CellHeightAt(fontFace, em) > cell) em -= 0.25;
    while (CellHeightAt(fontFace, em + 0.25) <= cell) em += 0.25;
    return em;
}

}  // namespace

Glyph FontFace::GlyphOf(char32_t code) const {
    char utf8[4];
    if (code < 256) {
        if (!latinMeasured_[code]) {
            latin_[code] = GlyphIn(scaled.get(), utf8, platform::EncodeCharacter(code, utf8));
            latinMeasured_[code] = true;
        }
        return latin_[code];
    }
    auto found = wide.find(code);
    if (found != wide.end()) return found->second;
    int length = platform::EncodeCharacter(code, utf8);
    Glyph glyph = GlyphIn(scaled.get(), utf8, length);
    if (glyph.index == 0) {
        if (std::size_t number = FallbackFor(*this, code)) {
            Glyph other = GlyphIn(fallbacks[number - 1].get(), utf8, length);
            if (other.index != 0) glyph = Glyph{other.index, other.advance, number};
        }
    }
    wide.emplace(code, glyph);
    return glyph;
}

const TEXTMETRIC& FontFace::Metrics() const {
    if (widthsMeasured_) return metrics_;
    widthsMeasured_ = true;
    // As Windows computes dialog base units: the mean width of the 52 letters.
    int letters = 0;
    for (char32_t c = 'a'; c <= 'z'; ++c) letters += GlyphOf(c).advance;
    for (char32_t c = 'A'; c <= 'Z'; ++c) letters += GlyphOf(c).advance;
    metrics_.tmAveCharWidth = (letters + 26) / 52;
    metrics_.tmMaxCharWidth = WidestCharacter();
    return metrics_;
}

// The widest advance of characters 32..255, each as measured for drawing. Where a hinted advance
// is within a pixel of the unhinted one (roundedAdvances), a character more than two pixels
// narrower unhinted than the widest cannot be the widest hinted: only the few that are not are
// measured, instead of the whole set (which was most of a start-up's glyph loading). Should a
// measured glyph not be the one looked up, everything is measured.
int FontFace::WidestCharacter() const {
    Unhinted unhinted;
    if (roundedAdvances && ReadUnhinted(scaled.get(), &unhinted)) {
        FT_Fixed most = *std::max_element(unhinted.advance.begin() + 32, unhinted.advance.end());
        constexpr FT_Fixed TWO_PIXELS = 2 << 16;
        int widest = 0;
        bool same = true;
        for (char32_t c = 32; same && c < 256; ++c) {
            if (unhinted.advance[c] < most - TWO_PIXELS) continue;
            Glyph glyph = GlyphOf(c);
            same = glyph.face == 0 && glyph.index == unhinted.glyph[c];
            widest = std::max(widest, glyph.advance);
        }
        if (same) return widest;
    }
    int widest = 0;
    for (char32_t c = 32; c < 256; ++c) widest = std::max(widest, GlyphOf(c).advance);
    return widest;
}

int FontFace::Width(std::string_view text) const {
    int width = 0;
    for (std::size_t pos = 0; pos < text.size();) width += GlyphOf(DecodeCharacter(text, &pos)).advance;
    return width;
}

std::string FamilyFor(const LOGFONT& font) {
    const char* byPitch = WantsFixedPitch(font) ? MONO : SANS;
    std::string faceName(font.lfFaceName, strnlen(font.lfFaceName, sizeof font.lfFaceName));
    if (faceName.empty()) return byPitch;
    for (const FaceAlias& alias : ALIASES)
        if (strcasecmp(alias.faceName, faceName.c_str()) == 0) return alias.family;
    return KnownFamilyOr(faceName, byPitch);
}

std::shared_ptr<const FontFace> ResolveFont(const LOGFONT& font) {
    static std::map<std::string, std::shared_ptr<const FontFace>> cache;
    std::string family = FamilyFor(font);
    bool bold = font.lfWeight >= 600;
    bool italic = font.lfItalic != 0;
    int height = font.lfHeight == 0 ? DEFAULT_CELL_HEIGHT : font.lfHeight;
    std::string key = Format("%s|%d|%d|%d|%d|%d", family.c_str(), bold, italic, height, font.lfUnderline != 0,
                             font.lfStrikeOut != 0);
    auto found = cache.find(key);
    if (found != cache.end()) return found->second;

    const Match* match = MatchFor(family, bold, italic);
    if (!match) return nullptr;
    auto face = std::make_shared<FontFace>();
    face->family = match->family;
    face->requested = family;
    face->bold = bold;
    face->italic = italic;
    face->fixedPitch = match->fixedPitch;
    face->roundedAdvances = match->roundedAdvances;
    cairo_font_face_t* fontFace = match->fontFace.get();
    face->emPixels = height < 0 ? -height : EmForCellHeight(fontFace, height);
    face->scaled = ScaledFont(fontFace, face->emPixels);
    if (cairo_scaled_font_status(face->scaled.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    face->underline = font.lfUnderline != 0;
    face->strikeOut = font.lfStrikeOut != 0;
    TEXTMETRIC cell = CellMetricsOf(*face, font);
    // Hinted ascents and descents move in whole pixels, so some cells are out of reach: the cell
    // asked for is kept, the rest of it below the descenders.
    if (height > 0 && cell.tmHeight < height) {
        cell.tmDescent += height - cell.tmHeight;
        cell.tmInternalLeading += height - cell.tmHeight;
        cell.tmHeight = height;
    }
    face->SetCellMetrics(cell);
    cache[key] = face;
    return face;
}

}  // namespace platform::gdi
