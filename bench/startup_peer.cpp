// The start-up peer: the least a program drawing text through cairo does before its first
// frame — an image surface the size of Kestrova's window and one font found by fontconfig.
#include <cairo-ft.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

int main() {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 560, 350);
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans:pixelsize=13"));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_ft_font_options_substitute(options, pattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    if (!match) return 1;
    cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(match);
    cairo_t* cr = cairo_create(surface);
    cairo_set_font_face(cr, face);
    cairo_set_font_size(cr, 13);
    cairo_font_extents_t extents;
    cairo_font_extents(cr, &extents);
    int status = cairo_status(cr) == CAIRO_STATUS_SUCCESS ? 0 : 1;
    cairo_destroy(cr);
    cairo_font_face_destroy(face);
    FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    cairo_font_options_destroy(options);
    cairo_surface_destroy(surface);
    return status;
}
