// In the headless backend without the test driver nobody can answer a dialog: each common dialog
// returns as cancelled at once and says so.
#include <gtest/gtest.h>

#include <array>

#include "platform/commdlg.h"

namespace {

TEST(UnattendedDialogs, EachCommonDialogReturnsCancelAndSaysSo) {
    LOGFONT font;
    font.lfHeight = -13;
    LOGFONT before = font;
    CHOOSEFONT choose;
    choose.lpLogFont = &font;
    choose.Flags = CF_FIXEDPITCHONLY;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(ChooseFont(&choose));
    EXPECT_EQ(font.lfHeight, before.lfHeight);

    std::array<char, 80> file{"kestrova.txt"};
    OPENFILENAME save;
    save.lpstrFile = file.data();
    save.nMaxFile = file.size();
    EXPECT_FALSE(GetSaveFileName(&save));

    PRINTDLG print;
    print.Flags = PD_RETURNDC;
    EXPECT_FALSE(PrintDlg(&print));
    EXPECT_EQ(print.hDC, 0);

    std::string said = testing::internal::GetCapturedStderr();
    for (const char* caption : {"Font: ", "Save As: ", "Print: "})
        EXPECT_NE(said.find(caption), std::string::npos) << said;
}

}  // namespace
