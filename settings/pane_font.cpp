#include "settings/pane_font.h"

#include <array>
#include <cstddef>
#include <iterator>

#include "platform/commdlg.h"
#include "platform/strings.h"
#include "platform/window.h"
#include "shell/app_state.h"
#include "shell/settings_file.h"

namespace {

constexpr char FONT_SECTION[] = "font";
// Every key is read with room for 32 characters; the face name field keeps 31 of them.
constexpr int FONT_VALUE_CAPACITY = 33;
constexpr std::size_t FACE_NAME_KEY = std::size(FONT_KEY_NAMES) - 1;

// The thirteen numeric fields in record order; the 8-bit ones keep only the low byte.
struct NumericFields {
    int* wide[5];
    BYTE* narrow[8];
};

NumericFields FieldsOf(LOGFONT& font) {
    return {{&font.lfHeight, &font.lfWidth, &font.lfEscapement, &font.lfOrientation, &font.lfWeight},
            {&font.lfItalic, &font.lfUnderline, &font.lfStrikeOut, &font.lfCharSet, &font.lfOutPrecision,
             &font.lfClipPrecision, &font.lfQuality, &font.lfPitchAndFamily}};
}

std::array<char, FONT_VALUE_CAPACITY> ReadFontValue(std::size_t key) {
    std::array<char, FONT_VALUE_CAPACITY> value{};
    ReadSetting(FONT_SECTION, FONT_KEY_NAMES[key], "0", value.data(), FONT_VALUE_CAPACITY);
    return value;
}

// At creation the pane is not yet on the screen; after the Font command it is redrawn at once,
// or it would show the old font until some other repaint.
void SetPaneFont(HWND pane, HFONT font, BOOL redraw) {
    SendMessage(pane, WM_SETFONT, font, MAKELPARAM(redraw, 0));
}

}  // namespace

void ReadPaneFont(HWND pane) {
    NumericFields fields = FieldsOf(app.paneFont);
    std::size_t key = 0;
    for (int* field : fields.wide) *field = WrappedDecimal16(ReadFontValue(key++).data());
    for (BYTE* field : fields.narrow)
        *field = LOBYTE(static_cast<WORD>(WrappedDecimal16(ReadFontValue(key++).data())));
    platform::CopyText(app.paneFont.lfFaceName, sizeof app.paneFont.lfFaceName,
                       ReadFontValue(FACE_NAME_KEY).data());
    if (app.paneFont.lfHeight == 0)
        GetObject(GetStockObject(SYSTEM_FIXED_FONT), sizeof app.paneFont, &app.paneFont);
    app.hPaneFont = CreateFontIndirect(&app.paneFont);
    SetPaneFont(pane, app.hPaneFont, FALSE);
}

BOOL ChoosePaneFont(HWND owner) {
    CHOOSEFONT request;
    request.lStructSize = sizeof request;
    request.hwndOwner = owner;
    request.lpLogFont = &app.paneFont;
    request.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_FIXEDPITCHONLY;
    return ChooseFont(&request);
}

void ApplyPaneFont(HWND pane) {
    HFONT font = CreateFontIndirect(&app.paneFont);
    SetPaneFont(pane, font, TRUE);
    if (app.hPaneFont != 0) DeleteObject(app.hPaneFont);
    app.hPaneFont = font;
    WritePaneFont();
}

void WritePaneFont() {
    NumericFields fields = FieldsOf(app.paneFont);
    std::size_t key = 0;
    for (int* field : fields.wide)
        WriteSettingNumber(FONT_SECTION, FONT_KEY_NAMES[key++], static_cast<short>(*field));
    for (BYTE* field : fields.narrow) WriteSettingNumber(FONT_SECTION, FONT_KEY_NAMES[key++], *field);
    WriteSetting(FONT_SECTION, FONT_KEY_NAMES[FACE_NAME_KEY], app.paneFont.lfFaceName);
}
