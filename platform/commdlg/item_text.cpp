/*
 * Reads the selected item's text from a combo box or a list box. Both public functions pass their
 * control's message numbers to one helper, which asks for selection, length and text in that
 * order.
 */
#include "platform/commdlg/item_text.h"

#include "platform/controls.h"
#include "platform/dialog.h"

namespace platform::commdlg {
namespace {

// A list box and a combo box answer the same three questions under their own message numbers.
struct ItemMessages {
    UINT selection, length, text;
};

std::string SelectedText(HWND dialog, int id, const ItemMessages& m) {
    LRESULT index = SendDlgItemMessage(dialog, id, m.selection, 0, 0);
    // Also catches CB_ERR, since SelectedComboText asserts that the two are equal.
    if (index == LB_ERR) return {};
    LRESULT length = SendDlgItemMessage(dialog, id, m.length, static_cast<WPARAM>(index), 0);
    if (length == LB_ERR) return {};
    // One extra character takes the terminating null: "Arial" needs 6, and the resize below cuts
    // the string back to 5.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    SendDlgItemMessage(dialog, id, m.text, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

}  // namespace

std::string SelectedComboText(HWND dialog, int combo) {
    static_assert(CB_ERR == LB_ERR);
    return SelectedText(dialog, combo, {CB_GETCURSEL, CB_GETLBTEXTLEN, CB_GETLBTEXT});
}

std::string SelectedListText(HWND dialog, int list) {
    return SelectedText(dialog, list, {LB_GETCURSEL, LB_GETTEXTLEN, LB_GETTEXT});
}

}  // namespace platform::commdlg
