/*
 * Computes where menu items stand and draws their labels. An item's text is split at the tab into
 * label and accelerator text, both are measured in the system font, and the widths become
 * rectangles for a bar or a drop-down. Nothing is cached: painting and hit testing each call the
 * same functions, so they agree as long as the menu and the bar rectangle are unchanged. DrawLabel
 * must use the font that was measured, or texts would not fit their rectangles.
 */
#include "platform/menu/menu_layout.h"

#include <algorithm>
#include <cctype>

#include "platform/gdi.h"

namespace platform::menus {
namespace {

constexpr int kBarPadding = 8;  // blank on each side of a bar item's label
constexpr int kPopupLeft = 16;  // room for a check mark
constexpr int kPopupRight = 12;
constexpr int kAcceleratorGap = 24;
constexpr int kSeparatorHeight = 9;

// Holds a screen DC with the system font selected for as long as it lives. hdc must be declared
// before old, whose initializer uses it; the destructor puts the old font back before releasing
// the DC.
struct TextMeasure {
    HDC hdc = GetDC(0);
    HGDIOBJ old = SelectObject(hdc, GetStockObject(SYSTEM_FONT));
    ~TextMeasure() {
        SelectObject(hdc, old);
        ReleaseDC(0, hdc);
    }
    int Width(const std::string& label) const {
        std::string shown;
        for (std::size_t i = 0; i < label.size(); ++i) {
            // The '&' that marks a mnemonic takes no width: "&File" is measured as "File" and "&&"
            // as one '&'. A lone '&' at the end is kept.
            if (label[i] == '&' && i + 1 < label.size()) ++i;
            shown += label[i];
        }
        SIZE size;
        GetTextExtentPoint(hdc, shown.c_str(), static_cast<int>(shown.size()), &size);
        return size.cx;
    }
    // The height of an extent is the font's cell; unlike GetTextMetrics it needs no widths.
    int LineHeight() const {
        SIZE cell{};
        GetTextExtentPoint(hdc, "", 0, &cell);
        return cell.cy > 0 ? cell.cy : 16;
    }
};

}  // namespace

std::string LabelOf(const MenuItem& item) {
    // Without a tab, find returns npos and substr yields the whole text.
    return item.text.substr(0, item.text.find('\t'));
}

std::string AcceleratorTextOf(const MenuItem& item) {
    std::size_t tab = item.text.find('\t');
    return tab == std::string::npos ? std::string() : item.text.substr(tab + 1);
}

char MnemonicOf(const MenuItem& item) {
    const std::string label = LabelOf(item);
    for (std::size_t i = 0; i + 1 < label.size(); ++i) {
        if (label[i] != '&') continue;
        // A doubled '&' is a literal character, so both are skipped: "A&&B &C" gives 'C'.
        if (label[i + 1] == '&') {
            ++i;
            continue;
        }
        return static_cast<char>(std::toupper(static_cast<unsigned char>(label[i + 1])));
    }
    return 0;
}

std::vector<RECT> BarItemRects(const Menu& menu, const RECT& barRect) {
    TextMeasure measure;
    std::vector<RECT> rects(menu.items.size());
    // Without an MF_HELP item this stays at the item count, so the first loop places the whole bar
    // and the second does nothing.
    std::size_t helpAt = menu.items.size();
    for (std::size_t i = 0; i < menu.items.size(); ++i)
        if (menu.items[i].flags & MF_HELP) {
            helpAt = i;
            break;
        }
    int x = barRect.left;
    for (std::size_t i = 0; i < helpAt; ++i) {
        int w = measure.Width(LabelOf(menu.items[i])) + 2 * kBarPadding;
        SetRect(&rects[i], x, barRect.top, x + w, barRect.bottom - 1);
        x += w;
    }
    int right = barRect.right;
    // Runs backwards from the right edge, which keeps the items in order. The clamp to x stops
    // them from covering the left group: at right edge 300, a 46-pixel item stands at 254, but at
    // 280 if the left group ends there.
    for (std::size_t i = menu.items.size(); i-- > helpAt;) {
        int w = measure.Width(LabelOf(menu.items[i])) + 2 * kBarPadding;
        int left = right - w < x ? x : right - w;
        SetRect(&rects[i], left, barRect.top, left + w, barRect.bottom - 1);
        right = left;
    }
    return rects;
}

// Rows start at y 1 and one more pixel follows the last, leaving room for the frame. With a line
// height of 16, two items and a separator take 20 + 20 + 9, so the client height is 1 + 49 + 1 =
// 51.
std::vector<RECT> PopupItemRects(const Menu& menu, SIZE* clientSize) {
    TextMeasure measure;
    int rowHeight = measure.LineHeight() + 4;
    int labelWidth = 0, acceleratorWidth = 0;
    for (const MenuItem& item : menu.items) {
        if (item.flags & MF_SEPARATOR) continue;
        labelWidth = std::max(labelWidth, measure.Width(LabelOf(item)));
        acceleratorWidth = std::max(acceleratorWidth, measure.Width(AcceleratorTextOf(item)));
    }
    int width =
        kPopupLeft + labelWidth + (acceleratorWidth ? kAcceleratorGap + acceleratorWidth : 0) + kPopupRight;
    std::vector<RECT> rects;
    int y = 1;
    for (const MenuItem& item : menu.items) {
        int h = (item.flags & MF_SEPARATOR) ? kSeparatorHeight : rowHeight;
        RECT r;
        SetRect(&r, 0, y, width, y + h);
        rects.push_back(r);
        y += h;
    }
    clientSize->cx = width;
    clientSize->cy = y + 1;
    return rects;
}

// Underlining the mnemonic is left to DrawText, which does it unless `format` has DT_NOPREFIX.
void DrawLabel(HDC hdc, const std::string& label, RECT r, COLORREF colour, UINT format) {
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, colour);
    HGDIOBJ old = SelectObject(hdc, GetStockObject(SYSTEM_FONT));
    DrawText(hdc, label.c_str(), static_cast<int>(label.size()), &r, format | DT_SINGLELINE | DT_VCENTER);
    SelectObject(hdc, old);
}

}  // namespace platform::menus
