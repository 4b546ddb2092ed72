// ChooseFont driven as a user would: choosing a face, a style and a size, OK or Cancel.
#include <gtest/gtest.h>
#include <strings.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "platform/commdlg.h"
#include "platform/commdlg/font_faces.h"
#include "platform/controls.h"
#include "platform/strings.h"
#include "platform/testing/driver.h"

namespace {

// Ids of the dialog's controls. The scripts below use the same numbers as plain text, so "select
// 1137 Bold" acts on the style box and "select 1138 12" on the size box; both must change
// together.
constexpr int ID_FACES = 1136;
constexpr int ID_STYLES = 1137;
constexpr int ID_SIZES = 1138;

// CB_GETLBTEXT takes no buffer length, so an entry must fit in 256 bytes with its terminator. The
// buffer starts zeroed: if the message writes nothing, the result is an empty string.
std::string ComboText(HWND dialog, int id, LRESULT index) {
    std::array<char, 256> text{};
    SendDlgItemMessage(dialog, id, CB_GETLBTEXT, static_cast<WPARAM>(index),
                       reinterpret_cast<LPARAM>(text.data()));
    return text.data();
}

// What the dialog offered and had chosen when it opened.
struct Opened {
    std::vector<std::string> faces;
    std::string face, style, size;
};
// Global because the hook is a plain function pointer without access to the fixture. The tests
// read it after ChooseFont has returned, when the controls can no longer be asked.
Opened opened;

UINT RecordOpening(HWND dialog, UINT message, WPARAM, LPARAM) {
    if (message != WM_INITDIALOG) return FALSE;
    // Starts afresh at each opening, so a second Run in the same test does not see the faces of
    // the first.
    opened = {};
    LRESULT count = SendDlgItemMessage(dialog, ID_FACES, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) opened.faces.push_back(ComboText(dialog, ID_FACES, i));
    opened.face = ComboText(dialog, ID_FACES, SendDlgItemMessage(dialog, ID_FACES, CB_GETCURSEL, 0, 0));
    opened.style = ComboText(dialog, ID_STYLES, SendDlgItemMessage(dialog, ID_STYLES, CB_GETCURSEL, 0, 0));
    std::array<char, 16> size{};
    // Reads the text of the size field, not a list entry, so it does not depend on a size being
    // selected in the list.
    GetDlgItemText(dialog, ID_SIZES, size.data(), static_cast<int>(size.size()));
    opened.size = size.data();
    return FALSE;
}

class FontDialog : public ::testing::Test {
protected:
    FontDialog() {
        font.lfHeight = -13;
        font.lfWeight = FW_NORMAL;
        font.lfCharSet = ANSI_CHARSET;
        font.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
        platform::CopyText(font.lfFaceName, sizeof font.lfFaceName, "DejaVu Sans Mono");
        request.lStructSize = sizeof request;
        request.lpLogFont = &font;
        request.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_FIXEDPITCHONLY | CF_ENABLEHOOK;
        request.lpfnHook = RecordOpening;
    }

    // The script is queued first because ChooseFont does not return until the dialog closes. Steps
    // left over would otherwise run into the next dialog, hence the check.
    BOOL Run(std::string_view script) {
        platform::driver::Queue(script);
        BOOL result = ChooseFont(&request);
        EXPECT_FALSE(platform::driver::Busy()) << "the script did not run to its end";
        return result;
    }

    LOGFONT font;
    CHOOSEFONT request;
};

bool Has(const std::vector<std::string>& faces, const char* face) {
    for (const std::string& f : faces)
        if (strcasecmp(f.c_str(), face) == 0) return true;
    return false;
}

TEST_F(FontDialog, FixedPitchOnlyOffersOnlyFixedPitchFaces) {
    // Cancelling is enough here: the hook has recorded the faces by the time button 2 is clicked.
    Run("wait-window Font\nclick 2\n");
    std::vector<std::string> fixed = platform::commdlg::ListFaces(true);
    ASSERT_FALSE(opened.faces.empty());
    for (const std::string& face : opened.faces) EXPECT_TRUE(Has(fixed, face.c_str())) << face;
    EXPECT_TRUE(Has(opened.faces, "DejaVu Sans Mono"));
    EXPECT_FALSE(Has(opened.faces, "DejaVu Sans"));

    request.Flags &= ~CF_FIXEDPITCHONLY;
    Run("wait-window Font\nclick 2\n");
    EXPECT_TRUE(Has(opened.faces, "DejaVu Sans"));
}

TEST_F(FontDialog, TheDialogOpensOnTheGivenLogFont) {
    // 19 * 72 / 96 is 14.25, which the size field shows as 14.
    font.lfHeight = -19;
    font.lfWeight = FW_BOLD;
    font.lfItalic = 1;
    Run("wait-window Font\nclick 2\n");
    EXPECT_EQ(opened.face, "DejaVu Sans Mono");
    EXPECT_EQ(opened.style, "Bold Italic");
    EXPECT_EQ(opened.size, "14");
}

TEST_F(FontDialog, OkWritesTheChoiceIntoTheLogFont) {
    ASSERT_TRUE(Run("wait-window Font\nselect 1137 Bold\nselect 1138 12\nclick 1\n"));
    // 12 points at 96 dpi are 12 * 96 / 72 = 16 pixels, negative for character height. iPointSize
    // counts tenths of a point, so it becomes 120.
    EXPECT_EQ(font.lfHeight, -16);
    EXPECT_EQ(font.lfWidth, 0);
    EXPECT_EQ(font.lfWeight, FW_BOLD);
    EXPECT_EQ(font.lfItalic, 0);
    EXPECT_STREQ(font.lfFaceName, "DejaVu Sans Mono");
    EXPECT_EQ(request.iPointSize, 120);
}

TEST_F(FontDialog, CancelLeavesTheLogFontAsItWas) {
    LOGFONT before = font;
    EXPECT_FALSE(Run("wait-window Font\nselect 1137 Italic\nselect 1138 20\nclick 2\n"));
    EXPECT_EQ(std::memcmp(&before, &font, sizeof font), 0);
}

}  // namespace
