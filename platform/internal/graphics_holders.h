// Owners of cairo and fontconfig objects: each destroys its object when it goes, so that no path
// forgets a destroy call or makes one twice. A reference taken (cairo_surface_reference) is handed
// to an owner like a new object.
#pragma once

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <memory>

namespace platform::holders {

template <auto Destroy>
struct Destroyer {
    template <class T>
    void operator()(T* object) const {
        Destroy(object);
    }
};

template <class T, auto Destroy>
using Holder = std::unique_ptr<T, Destroyer<Destroy>>;

using Surface = Holder<cairo_surface_t, cairo_surface_destroy>;
using Context = Holder<cairo_t, cairo_destroy>;
using FontFace = Holder<cairo_font_face_t, cairo_font_face_destroy>;
using ScaledFont = Holder<cairo_scaled_font_t, cairo_scaled_font_destroy>;
using FontOptions = Holder<cairo_font_options_t, cairo_font_options_destroy>;
using RectangleList = Holder<cairo_rectangle_list_t, cairo_rectangle_list_destroy>;
using Pattern = Holder<FcPattern, FcPatternDestroy>;
using ObjectSet = Holder<FcObjectSet, FcObjectSetDestroy>;
using FontSet = Holder<FcFontSet, FcFontSetDestroy>;

}  // namespace platform::holders
