/*
 * Lists and resolves font families through fontconfig and converts between a dialog choice and a
 * LOGFONT. ListFaces also calls ResolveFace to add the desktop's monospace family to a fixed-pitch
 * list. Both return nothing when fontconfig cannot start. PointsOfHeight and ApplyChoice are plain
 * arithmetic at 96 dpi and undo each other for whole point sizes.
 */
#include "platform/commdlg/font_faces.h"

#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <algorithm>

#include "platform/internal/graphics_holders.h"
#include "platform/strings.h"

namespace platform::commdlg {

namespace {

// Dual-width and character-cell fonts count as fixed too, not just FC_MONO.
bool IsFixedSpacing(int spacing) {
    return spacing == FC_MONO || spacing == FC_DUAL || spacing == FC_CHARCELL;
}

// Must agree with SameIgnoringCase: std::unique removes only neighbours, so names differing in
// case alone have to sort next to each other.
bool LessIgnoringCase(const std::string& a, const std::string& b) {
    return strcasecmp(a.c_str(), b.c_str()) < 0;
}
bool SameIgnoringCase(const std::string& a, const std::string& b) {
    return strcasecmp(a.c_str(), b.c_str()) == 0;
}

}  // namespace

std::vector<std::string> ListFaces(bool fixedPitchOnly) {
    std::vector<std::string> faces;
    if (!FcInit()) return faces;
    // Every pattern counts: a family's variable-font file may leave its spacing out while its
    // named instances declare it.
    holders::Pattern pattern(FcPatternCreate());
    // Spacing is requested beside the family because the returned patterns hold only the
    // properties named here.
    holders::ObjectSet objects(FcObjectSetBuild(FC_FAMILY, FC_SPACING, nullptr));
    holders::FontSet found(FcFontList(nullptr, pattern.get(), objects.get()));
    if (!found) return faces;
    for (int i = 0; i < found->nfont; ++i) {
        // Reset for each font, since FcPatternGetInteger leaves it alone when the pattern has no
        // spacing. Such a font counts as proportional.
        int spacing = FC_PROPORTIONAL;
        FcPatternGetInteger(found->fonts[i], FC_SPACING, 0, &spacing);
        if (fixedPitchOnly && !IsFixedSpacing(spacing)) continue;
        FcChar8* family = nullptr;
        if (FcPatternGetString(found->fonts[i], FC_FAMILY, 0, &family) != FcResultMatch) continue;
        // The string belongs to the pattern, so it is copied while the font set still exists.
        faces.emplace_back(reinterpret_cast<const char*>(family));
    }
    // Some monospace families declare no spacing at all (Noto Sans Mono); the face the desktop
    // configures as "monospace" is fixed-pitch by its own definition.
    if (fixedPitchOnly) {
        std::string desktopMonospace = ResolveFace("monospace", true);
        if (!desktopMonospace.empty()) faces.push_back(desktopMonospace);
    }
    std::sort(faces.begin(), faces.end(), LessIgnoringCase);
    faces.erase(std::unique(faces.begin(), faces.end(), SameIgnoringCase), faces.end());
    return faces;
}

std::string ResolveFace(std::string_view faceName, bool fixedPitch) {
    if (!FcInit()) return {};
    holders::Pattern pattern(FcPatternCreate());
    std::string family(faceName);
    // An empty name adds no family, which leaves the choice to fontconfig's defaults.
    if (!family.empty())
        FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    if (fixedPitch) FcPatternAddInteger(pattern.get(), FC_SPACING, FC_MONO);
    // FcFontMatch expects both substitutions to have been done: the configured aliases first, then
    // the defaults for what is still unset.
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    holders::Pattern match(FcFontMatch(nullptr, pattern.get(), &result));
    FcChar8* matched = nullptr;
    if (!match || FcPatternGetString(match.get(), FC_FAMILY, 0, &matched) != FcResultMatch) return {};
    return reinterpret_cast<const char*>(matched);
}

int PointsOfHeight(int height) {
    if (height == 0) return 10;
    // A height of -16 or 16 gives 12 points. MulDiv rounds to the nearest, so -13 (9.75) gives 10.
    return MulDiv(height < 0 ? -height : height, 72, 96);
}

LOGFONT ApplyChoice(const LOGFONT& start, const FontChoice& choice, bool fixedPitch) {
    LOGFONT font = start;
    // Negative, to ask for character height: 10 points become -13, which PointsOfHeight reads back
    // as 10.
    font.lfHeight = -MulDiv(choice.points, 96, 72);
    // Zero lets the width follow from the new height; the old width would distort the face.
    font.lfWidth = 0;
    font.lfWeight = choice.bold ? FW_BOLD : FW_NORMAL;
    font.lfItalic = choice.italic ? 1 : 0;
    font.lfPitchAndFamily = fixedPitch ? (FIXED_PITCH | FF_MODERN) : DEFAULT_PITCH;
    CopyText(font.lfFaceName, sizeof font.lfFaceName, choice.face);
    return font;
}

}  // namespace platform::commdlg
