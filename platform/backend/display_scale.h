// How many device pixels stand for one of the programs' pixels. Every size, position and text of
// the programs stays in logical pixels; the backends and the windows' surfaces work at the scale.
#pragma once

#include <string>
#include <string_view>

namespace platform::backend {

// Whole scales only: at 1.5 a one-pixel line would fall across device pixels and blur.
constexpr int kMaxScale = 4;

// What may tell the scale, first to last; null, empty or 0 where a source has nothing.
struct ScaleSources {
    const char* kestrovaScale = nullptr;    // KESTROVA_SCALE: ours, overrides the rest
    const char* gdkScale = nullptr;         // GDK_SCALE, as the desktop sets it for its programs
    std::string_view resources = {};        // the X server's resources (RESOURCE_MANAGER): Xft.dpi
    float displayDpi = 0;                   // dots per inch the display reports of its size
    int screenWidth = 0, screenHeight = 0;  // in device pixels
};

// The scale, from 1 to kMaxScale. A KESTROVA_SCALE that is not a whole number from 1 to
// kMaxScale is passed over, and `complaint` (when given) says so in one line.
int ChooseScale(const ScaleSources& sources, std::string* complaint = nullptr);

// ChooseScale, with the complaint on standard error (once in a process).
int ScaleFor(const ScaleSources& sources);

}  // namespace platform::backend
