/*
 * Checks the font rules behind the dialog without opening it: which faces are listed, how an
 * unknown face is resolved, how heights become points, and how a choice is merged into a LOGFONT.
 * The list tests compare against the installed fonts and need DejaVu Sans, Sans Mono and Serif.
 * The others work on plain values.
 */
#include "platform/commdlg/font_faces.h"

#include <gtest/gtest.h>
#include <strings.h>

#include <algorithm>
#include <cstring>

namespace {

using namespace platform::commdlg;

bool Lists(const std::vector<std::string>& faces, const char* face) {
    return std::any_of(faces.begin(), faces.end(),
                       [&](const std::string& f) { return strcasecmp(f.c_str(), face) == 0; });
}

TEST(FontFaces, FixedPitchOnlyKeepsMonospaceFacesAndDropsProportionalOnes) {
    std::vector<std::string> fixed = ListFaces(true);
    std::vector<std::string> all = ListFaces(false);
    EXPECT_TRUE(Lists(fixed, "DejaVu Sans Mono"));
    EXPECT_FALSE(Lists(fixed, "DejaVu Sans"));
    EXPECT_FALSE(Lists(fixed, "DejaVu Serif"));
    EXPECT_TRUE(Lists(all, "DejaVu Sans"));
    EXPECT_LT(fixed.size(), all.size());
    // The order ignores case, and the strict comparison matches what std::is_sorted requires.
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end(), [](const std::string& a, const std::string& b) {
        return strcasecmp(a.c_str(), b.c_str()) < 0;
    }));
}

TEST(FontFaces, AFixedPitchRequestForAnUnknownFaceResolvesToAListedFace) {
    std::string face = ResolveFace("System", true);
    EXPECT_TRUE(Lists(ListFaces(true), face.c_str())) << face;
}

// Points are height * 72 / 96, rounded: 13 gives 9.75 and so 10, 16 gives 12. The sign does not
// matter, and height 0 stands for the default of 10.
TEST(FontFaces, PointSizesFromLogFontHeightsAt96Dpi) {
    EXPECT_EQ(PointsOfHeight(-13), 10);
    EXPECT_EQ(PointsOfHeight(-16), 12);
    EXPECT_EQ(PointsOfHeight(16), 12);
    EXPECT_EQ(PointsOfHeight(0), 10);
}

TEST(FontFaces, ChoiceWritesHeightWeightItalicAndFaceAndKeepsTheRest) {
    LOGFONT start;
    // Values that differ from the choice, so a field that is kept can be told from one that is
    // overwritten. The width of 7 must go back to 0, or the new face would be stretched to the old
    // one's width.
    start.lfHeight = 12;
    start.lfWidth = 7;
    start.lfCharSet = 255;
    start.lfQuality = 2;
    start.lfUnderline = 1;
    std::strcpy(start.lfFaceName, "Fixedsys");  // test fixture, fits the field

    LOGFONT chosen = ApplyChoice(start, {"DejaVu Sans Mono", true, true, 12}, true);
    EXPECT_EQ(chosen.lfHeight, -16);
    EXPECT_EQ(chosen.lfWidth, 0);
    EXPECT_EQ(chosen.lfWeight, FW_BOLD);
    EXPECT_EQ(chosen.lfItalic, 1);
    EXPECT_STREQ(chosen.lfFaceName, "DejaVu Sans Mono");
    EXPECT_EQ(chosen.lfPitchAndFamily, FIXED_PITCH | FF_MODERN);
    EXPECT_EQ(chosen.lfCharSet, 255);
    EXPECT_EQ(chosen.lfQuality, 2);
    EXPECT_EQ(chosen.lfUnderline, 1);

    // Starts from the bold italic result, so weight and italic must be actively reset.
    LOGFONT regular = ApplyChoice(chosen, {"DejaVu Sans Mono", false, false, 10}, true);
    EXPECT_EQ(regular.lfHeight, -13);
    EXPECT_EQ(regular.lfWeight, FW_NORMAL);
    EXPECT_EQ(regular.lfItalic, 0);
}

TEST(FontFaces, AFaceNameOfThirtyTwoCharactersIsCutToThirtyOne) {
    // lfFaceName holds 32 bytes including the terminator, which leaves room for 31 characters.
    std::string longName(32, 'F');
    LOGFONT chosen = ApplyChoice(LOGFONT{}, {longName, false, false, 10}, true);
    EXPECT_EQ(std::strlen(chosen.lfFaceName), 31u);
    EXPECT_EQ(std::string(chosen.lfFaceName), longName.substr(0, 31));
}

}  // namespace
