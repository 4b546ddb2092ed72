// The faces the Font dialog offers, from fontconfig.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi.h"

namespace platform::commdlg {

// Family names of the installed faces, sorted without regard to case, each once.
std::vector<std::string> ListFaces(bool fixedPitchOnly);

// The family fontconfig gives for a face name (a LOGFONT may hold "System" or "Courier").
std::string ResolveFace(std::string_view faceName, bool fixedPitch);

struct FontChoice {
    std::string face;
    bool bold = false;
    bool italic = false;
    int points = 10;
};

// The point size a LOGFONT height stands for at 96 dpi (negative: character height, positive:
// cell height, 0: the default of 10 points).
int PointsOfHeight(int height);

// `start` with the choice written in: height -points*96/72 pixels, width 0, weight, italic, the
// face name cut to LF_FACESIZE - 1 characters; the other fields stay as they were.
LOGFONT ApplyChoice(const LOGFONT& start, const FontChoice& choice, bool fixedPitch);

}  // namespace platform::commdlg
