/* The start-up peer: a program of libc and fontconfig alone that does what any program drawing
 * text does before its first frame: starts fontconfig and finds one font.
 */
#include <fontconfig/fontconfig.h>
#include <stddef.h>

int main(void) {
    if (!FcInit()) return 1;
    FcPattern* pattern = FcNameParse((const FcChar8*)"DejaVu Sans:pixelsize=13");
    FcConfigSubstitute(NULL, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(NULL, pattern, &result);
    int status = match ? 0 : 1;
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return status;
}
