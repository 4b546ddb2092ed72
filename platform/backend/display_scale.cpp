#include "platform/backend/display_scale.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <utility>

namespace platform::backend {
namespace {

constexpr float kBaseDpi = 96;
// A display that reports its size may report nonsense (a projector, a television): what it
// reports counts only where the programs keep a screen of at least this many logical pixels.
constexpr int kLeastLogicalWidth = 640, kLeastLogicalHeight = 480;

// A positive whole number, all of the text; 0 otherwise.
int PositiveNumber(std::string_view text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 1) return 0;
    return value;
}

std::string_view Trimmed(std::string_view text) {
    std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    std::size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// The Xft.dpi resource ("Xft.dpi:\t192"), 0 when there is none or it is no positive number.
float XftDpi(std::string_view resources) {
    while (!resources.empty()) {
        std::size_t end = resources.find('\n');
        std::string_view line = resources.substr(0, end);
        resources = end == std::string_view::npos ? std::string_view() : resources.substr(end + 1);
        std::size_t colon = line.find(':');
        if (colon == std::string_view::npos || Trimmed(line.substr(0, colon)) != "Xft.dpi") continue;
        std::string_view value = Trimmed(line.substr(colon + 1));
        float dpi = 0;
        auto [rest, error] = std::from_chars(value.data(), value.data() + value.size(), dpi);
        if (error == std::errc() && rest == value.data() + value.size() && dpi > 0) return dpi;
        return 0;
    }
    return 0;
}

int Clamped(double scale) {
    return static_cast<int>(std::clamp(scale, 1.0, static_cast<double>(kMaxScale)));
}

}  // namespace

int ChooseScale(const ScaleSources& sources, std::string* complaint) {
    if (sources.kestrovaScale && *sources.kestrovaScale) {
        if (int scale = PositiveNumber(sources.kestrovaScale); scale <= kMaxScale && scale > 0) return scale;
        if (complaint)
            *complaint = std::string("KESTROVA_SCALE=") + sources.kestrovaScale +
                         ": not a whole number from 1 to " + std::to_string(kMaxScale) + "; ignored";
    }
    // The desktop's own settings, as its toolkits read them: GDK_SCALE whole, Xft.dpi to the
    // nearest whole scale (144, one and a half times 96, counts as 2).
    if (sources.gdkScale && *sources.gdkScale)
        if (int scale = PositiveNumber(sources.gdkScale)) return std::min(scale, kMaxScale);
    if (float dpi = XftDpi(sources.resources); dpi > 0) return Clamped(std::floor(dpi / kBaseDpi + 0.5));
    // A measured density only when the display is plainly dense: twice 96 dots per inch for 2.
    if (sources.displayDpi > 0) {
        int scale = Clamped(std::floor(sources.displayDpi / kBaseDpi));
        while (scale > 1 && (sources.screenWidth / scale < kLeastLogicalWidth ||
                             sources.screenHeight / scale < kLeastLogicalHeight))
            --scale;
        return scale;
    }
    return 1;
}

int ScaleFor(const ScaleSources& sources) {
    std::string complaint;
    int scale = ChooseScale(sources, &complaint);
    // Said once, however many backends are tried.
    static bool said = false;
    if (!complaint.empty() && !std::exchange(said, true)) std::fprintf(stderr, "%s\n", complaint.c_str());
    return scale;
}

}  // namespace platform::backend
