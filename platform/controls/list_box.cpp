// LISTBOX: a single-selection list with a scroll bar of its own; also the drop-down part of a
// combo box, as a popup window the combo box drives.
#include <algorithm>
#include <cstring>

#include "platform/controls/control_support.h"
#include "platform/controls/list_items.h"
#include "platform/controls/scroll_bar.h"

namespace platform::controls {
namespace {

// The state of one list box window, kept in the table from States(). `selected` is -1 when nothing
// is chosen, and `top` is the index of the first row drawn; code that changes the items must keep
// both within the list. `itemHeight` is a divisor in the row arithmetic, so it must not be zero.
// `tracking` is true between a press on the rows and the release, while mouse moves select the row
// under the pointer.
struct ListBox {
    ListItems items;
    int selected = -1;
    int top = 0;
    HFONT font = 0;
    int itemHeight = 16;
    bool focused = false;
    bool tracking = false;
    ScrollBarTracker tracker;
};

// The table is built on the first call and shared by the list boxes, which are told apart by
// window handle.
StateTable<ListBox>& States() {
    static StateTable<ListBox> states;
    return states;
}

bool Notifies(HWND hwnd) {
    return HasStyle(hwnd, LBS_NOTIFY);
}

// Worked out afresh from the client area and the style on each call, so a resize leaves no stored
// layout to update.
ScrollBarLayout Layout(HWND hwnd) {
    RECT client;
    GetClientRect(hwnd, &client);
    return LayoutScrollBars(client, HasStyle(hwnd, WS_VSCROLL), false);
}

// Counts whole rows: an inside 100 pixels high with rows of 16 gives 6. At least 1 is returned, so
// that paging still moves in a window lower than one row.
int VisibleItems(HWND hwnd, const ListBox& l) {
    RECT r = Layout(hwnd).inside;
    return std::max(1, (r.bottom - r.top) / l.itemHeight);
}

// The largest `top` that still fills the window: 20 items with 6 visible give 14. It is 0 when
// everything fits.
int LastTop(HWND hwnd, const ListBox& l) {
    return std::max(0, l.items.Count() - VisibleItems(hwnd, l));
}

ScrollRange Range(HWND hwnd, const ListBox& l) {
    return ScrollRange{LastTop(hwnd, l), l.top};
}

void Redraw(HWND hwnd) {
    InvalidateRect(hwnd, nullptr, FALSE);
}

// Scrolls by the least amount that brings the whole row into view. With 6 rows visible and `top`
// 0, index 9 gives 9 - 6 + 1 = 4, so rows 4 to 9 show.
void ShowItem(HWND hwnd, ListBox& l, int index) {
    if (index < 0) return;
    int visible = VisibleItems(hwnd, l);
    if (index < l.top) l.top = index;
    if (index >= l.top + visible) l.top = index - visible + 1;
    l.top = std::clamp(l.top, 0, LastTop(hwnd, l));
}

// The path by which keys, mouse and messages choose an item. An index of -1 clears the selection,
// and on an empty list the clamp leaves only -1. An unchanged index returns early, so dragging
// within one row neither repaints nor notifies. The notification comes last because the parent's
// handler may query this list, or even destroy it, and `l` is not touched afterwards.
void Select(HWND hwnd, ListBox& l, int index, bool notify) {
    index = std::clamp(index, -1, l.items.Count() - 1);
    if (index == l.selected) return;
    l.selected = index;
    ShowItem(hwnd, l, index);
    Redraw(hwnd);
    if (notify && Notifies(hwnd)) NotifyParent(hwnd, LBN_SELCHANGE);
}

// The result can lie outside the list, so callers must check or clamp it. With `top` 4 and rows of
// 16, a point 35 pixels down gives 4 + 2 = 6. Points above the rows need their own case because
// integer division rounds towards zero: -5 / 16 is 0 and would name the first visible row.
int ItemAt(HWND hwnd, const ListBox& l, POINT p) {
    RECT r = Layout(hwnd).inside;
    if (p.y < r.top) return l.top - 1;
    return l.top + (p.y - r.top) / l.itemHeight;
}

// The state is dereferenced unchecked because the window procedure passes on WM_PAINT only after
// finding it.
void Paint(HWND hwnd, HDC hdc) {
    ListBox& l = *States().Find(hwnd);
    SelectObject(hdc, FontOrSystem(l.font));
    HBRUSH background = ControlColours(hwnd, hdc, CTLCOLOR_LISTBOX);
    // Read after ControlColours, so that a text colour set on the device context there is the one
    // used. It is kept in a variable because the loop changes the colour for each row.
    COLORREF text = IsWindowEnabled(hwnd) ? GetTextColor(hdc) : GetSysColor(COLOR_GRAYTEXT);
    ScrollBarLayout layout = Layout(hwnd);
    FillRect(hdc, &layout.inside, background);
    // One row more than fits whole, so that a partly visible row at the bottom is drawn too.
    int visible = VisibleItems(hwnd, l) + 1;
    for (int i = l.top; i < l.items.Count() && i < l.top + visible; ++i) {
        RECT row{layout.inside.left, layout.inside.top + (i - l.top) * l.itemHeight, layout.inside.right, 0};
        row.bottom = row.top + l.itemHeight;
        bool selected = i == l.selected;
        if (selected) FillRect(hdc, &row, GetSysColorBrush(COLOR_HIGHLIGHT));
        // Otherwise DrawText would fill the background behind the letters and cover the highlight.
        SetBkMode(hdc, TRANSPARENT);
        SetTextColor(hdc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : text);
        RECT label = row;
        label.left += 2;
        const std::string& item = l.items.At(i)->text;
        DrawText(hdc, item.c_str(), static_cast<int>(item.size()), &label,
                 DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
    }
    if (layout.vertical) PaintScrollBar(hdc, layout.verticalBar, true, Range(hwnd, l));
}

// Serves the scroll bar tracker, the mouse wheel and messages from outside alike. The cases may
// overshoot, since the clamp after the switch brings `top` back into range. SB_ENDSCROLL falls to
// the default and changes nothing.
LRESULT OnScroll(HWND hwnd, ListBox& l, WPARAM wParam, LPARAM lParam) {
    int top = l.top, page = VisibleItems(hwnd, l);
    switch (LOWORD(wParam)) {
        case SB_LINEUP: --top; break;
        case SB_LINEDOWN: ++top; break;
        case SB_PAGEUP: top -= page; break;
        case SB_PAGEDOWN: top += page; break;
        case SB_THUMBTRACK:
        // The position travels in 16 bits. That is enough, as a list holds at most 65,535 items
        // and the last top is therefore at most 65,534.
        case SB_THUMBPOSITION: top = LOWORD(static_cast<std::uintptr_t>(lParam)); break;
        case SB_TOP: top = 0; break;
        case SB_BOTTOM: top = LastTop(hwnd, l); break;
        default: return 0;
    }
    top = std::clamp(top, 0, LastTop(hwnd, l));
    if (top != l.top) {
        l.top = top;
        Redraw(hwnd);
    }
    return 0;
}

// Each case may step outside the list; the clamp before Select corrects it. With 8 items, a page
// of 6 and item 2 selected, VK_NEXT asks for 8 and gets 7. With nothing selected, VK_UP and
// VK_DOWN both choose the first item.
LRESULT OnKeyDown(HWND hwnd, ListBox& l, WPARAM key) {
    int page = VisibleItems(hwnd, l), at = l.selected;
    switch (key) {
        case VK_UP: at = at < 0 ? 0 : at - 1; break;
        case VK_DOWN: ++at; break;
        case VK_PRIOR: at -= page; break;
        case VK_NEXT: at = at < 0 ? page - 1 : at + page; break;
        case VK_HOME: at = 0; break;
        case VK_END: at = l.items.Count() - 1; break;
        default: return 0;
    }
    // The count is tested first because std::clamp requires its upper bound not to be below the
    // lower one, and an empty list would give -1.
    if (l.items.Count() > 0) Select(hwnd, l, std::clamp(at, 0, l.items.Count() - 1), true);
    return 0;
}

// Searches for the single typed character, starting behind the selection, so repeating a key walks
// through the items that begin with it. With "Apple", "Avocado" and "Banana" and item 0 selected,
// "a" selects 1, and a second "a" wraps round to 0. Control characters and the space are ignored.
LRESULT OnChar(HWND hwnd, ListBox& l, WPARAM code) {
    char c = static_cast<char>(code & 0xFF);
    if (static_cast<unsigned char>(c) <= ' ') return 0;
    int found = l.items.FindPrefix(l.selected, std::string_view(&c, 1));
    if (found >= 0) Select(hwnd, l, found, true);
    return 0;
}

// Copies the terminating zero as well, so the caller's buffer needs one byte more than
// LB_GETTEXTLEN reports. The returned length leaves the zero out.
LRESULT CopyText(const ListBox& l, WPARAM index, LPARAM buffer) {
    const ListItem* item = l.items.At(IndexArgument(index));
    if (!item || !buffer) return LB_ERR;
    std::memcpy(reinterpret_cast<char*>(buffer), item->text.c_str(), item->text.size() + 1);
    return static_cast<LRESULT>(item->text.size());
}

// A null pointer becomes an empty text, because a std::string_view must not be built from null.
const char* TextParam(LPARAM lParam) {
    return lParam ? reinterpret_cast<const char*>(lParam) : "";
}

LRESULT OnListMessage(HWND hwnd, ListBox& l, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case LB_ADDSTRING: {
            if (l.items.Full()) return LB_ERRSPACE;
            int at = l.items.Add(TextParam(lParam), HasStyle(hwnd, LBS_SORT));
            // An entry placed at or before the selected one pushes it back by one, so the index
            // follows the same item: with 3 selected, an insertion at 3 makes it 4. With no
            // selection the test fails, as `at` is at least 0.
            if (at <= l.selected) ++l.selected;
            Redraw(hwnd);
            return at;
        }
        case LB_INSERTSTRING: {
            if (l.items.Full()) return LB_ERRSPACE;
            int at = l.items.Insert(IndexArgument(wParam), TextParam(lParam));
            if (at < 0) return LB_ERR;
            if (at <= l.selected) ++l.selected;
            Redraw(hwnd);
            return at;
        }
        case LB_DELETESTRING: {
            int index = IndexArgument(wParam);
            if (!l.items.Delete(index)) return LB_ERR;
            if (index == l.selected)
                l.selected = -1;
            else if (index < l.selected)
                --l.selected;
            // Done after the deletion, because LastTop depends on the new count. With 10 items, 6
            // visible and `top` 4, deleting one lowers the last top to 3.
            l.top = std::clamp(l.top, 0, LastTop(hwnd, l));
            Redraw(hwnd);
            return l.items.Count();
        }
        case LB_RESETCONTENT:
            l.items.Clear();
            l.selected = -1;
            l.top = 0;
            Redraw(hwnd);
            return 0;
        // Clearing the selection with -1 answers LB_ERR even though it succeeds. Changes made by
        // message do not notify the parent, unlike those made by key or mouse.
        case LB_SETCURSEL: {
            int index = IndexArgument(wParam);
            if (index < -1 || index >= l.items.Count()) return LB_ERR;
            Select(hwnd, l, index, false);
            return index < 0 ? LB_ERR : index;
        }
        case LB_GETCURSEL: return l.selected;
        case LB_GETTEXT: return CopyText(l, wParam, lParam);
        case LB_GETTEXTLEN: {
            const ListItem* item = l.items.At(IndexArgument(wParam));
            return item ? static_cast<LRESULT>(item->text.size()) : LB_ERR;
        }
        case LB_GETCOUNT: return l.items.Count();
        case LB_FINDSTRING: return l.items.FindPrefix(IndexArgument(wParam), TextParam(lParam));
        case LB_FINDSTRINGEXACT: return l.items.FindExact(IndexArgument(wParam), TextParam(lParam));
        case LB_SELECTSTRING: {
            int found = l.items.FindPrefix(IndexArgument(wParam), TextParam(lParam));
            if (found >= 0) Select(hwnd, l, found, false);
            return found;
        }
        case LB_GETTOPINDEX: return l.top;
        case LB_SETTOPINDEX:
            // The bound of at least 1 lets index 0 through on an empty list. A valid index near
            // the end is accepted but limited: with 20 items and 6 visible, asking for 18 gives
            // 14.
            if (IndexArgument(wParam) < 0 || IndexArgument(wParam) >= std::max(1, l.items.Count()))
                return LB_ERR;
            l.top = std::clamp(IndexArgument(wParam), 0, LastTop(hwnd, l));
            Redraw(hwnd);
            return 0;
        case LB_GETITEMDATA: {
            const ListItem* item = l.items.At(IndexArgument(wParam));
            return item ? item->data : LB_ERR;
        }
        case LB_SETITEMDATA: {
            ListItem* item = l.items.At(IndexArgument(wParam));
            if (!item) return LB_ERR;
            item->data = lParam;
            return 0;
        }
        case LB_GETITEMHEIGHT: return l.itemHeight;
        default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

// The scroll bar gets the press first. A press below the last item selects nothing, yet still
// starts tracking, so dragging up onto the rows selects.
LRESULT OnButtonDown(HWND hwnd, ListBox& l, POINT p) {
    if (l.tracker.Press(hwnd, Layout(hwnd), Range(hwnd, l), ScrollRange{}, p)) return 0;
    // A popup list leaves the focus where it is.
    if (GetFocus() != hwnd && !HasStyle(hwnd, WS_POPUP)) SetFocus(hwnd);
    // SetFocus runs other windows' handlers, which may destroy this list, so the state is looked
    // up again instead of using `l`.
    ListBox* again = States().Find(hwnd);
    if (!again) return 0;
    again->tracking = true;
    SetCapture(hwnd);
    int at = ItemAt(hwnd, *again, p);
    if (at >= 0 && at < again->items.Count()) Select(hwnd, *again, at, true);
    return 0;
}

// The state lives from WM_NCCREATE to WM_NCDESTROY; messages outside that span go to
// DefWindowProc. `l` must not be used once the state has been erased.
LRESULT ListBoxWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) States().Create(hwnd);
    ListBox* found = States().Find(hwnd);
    if (!found) return DefWindowProc(hwnd, msg, wParam, lParam);
    ListBox& l = *found;
    if (msg >= LB_ADDSTRING && msg <= LB_FINDSTRINGEXACT) return OnListMessage(hwnd, l, msg, wParam, lParam);
    switch (msg) {
        case WM_CREATE: l.itemHeight = LineHeightOf(l.font); return 0;
        case WM_NCDESTROY: States().Erase(hwnd); return DefWindowProc(hwnd, msg, wParam, lParam);
        case WM_PAINT: return PaintControl(hwnd, Paint);
        // Claims the background as erased, since Paint fills the whole area itself; erasing first
        // would only cause flicker.
        case WM_ERASEBKGND: return 1;
        // Without this a dialog would use the arrow keys to move between its controls.
        case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case WM_MOUSEACTIVATE: return MA_NOACTIVATE;  // a drop-down list never takes the activation
        case WM_SETFONT:
            l.font = static_cast<HFONT>(wParam);
            l.itemHeight = LineHeightOf(l.font);
            if (LOWORD(static_cast<std::uintptr_t>(lParam))) Redraw(hwnd);
            return 0;
        case WM_GETFONT: return l.font;
        case WM_SIZE:
            // A taller window lowers the last top, so `top` is pulled back rather than leaving
            // blank rows at the end.
            l.top = std::clamp(l.top, 0, LastTop(hwnd, l));
            Redraw(hwnd);
            return 0;
        case WM_ENABLE: Redraw(hwnd); return 0;
        case WM_SETFOCUS:
            l.focused = true;
            Redraw(hwnd);
            return 0;
        case WM_KILLFOCUS:
            l.focused = false;
            Redraw(hwnd);
            return 0;
        case WM_KEYDOWN: return OnKeyDown(hwnd, l, wParam);
        case WM_CHAR: return OnChar(hwnd, l, wParam);
        case WM_LBUTTONDOWN: return OnButtonDown(hwnd, l, MousePoint(lParam));
        // A drag on the scroll bar goes before a drag over the rows. Above the rows ItemAt gives
        // `top` - 1, so each move there scrolls the list up by one item.
        case WM_MOUSEMOVE:
            if (l.tracker.Active()) {
                l.tracker.Move(hwnd, Layout(hwnd), Range(hwnd, l), ScrollRange{}, MousePoint(lParam));
            } else if (l.tracking) {
                int at = std::clamp(ItemAt(hwnd, l, MousePoint(lParam)), 0, l.items.Count() - 1);
                if (l.items.Count() > 0) Select(hwnd, l, at, true);
            }
            return 0;
        case WM_LBUTTONUP:
            if (l.tracker.Active()) l.tracker.Release(hwnd);
            if (l.tracking) {
                l.tracking = false;
                if (GetCapture() == hwnd) ReleaseCapture();
            }
            return 0;
        case WM_LBUTTONDBLCLK:
            // With CS_DBLCLKS the second of two quick presses arrives as this message and not as
            // WM_LBUTTONDOWN, so the scroll bar must be offered it here too, or fast clicking on
            // an arrow would lose steps.
            if (l.tracker.Press(hwnd, Layout(hwnd), Range(hwnd, l), ScrollRange{}, MousePoint(lParam)))
                return 0;
            if (Notifies(hwnd) && ItemAt(hwnd, l, MousePoint(lParam)) < l.items.Count())
                NotifyParent(hwnd, LBN_DBLCLK);
            return 0;
        case WM_TIMER:
            if (wParam == ScrollBarTracker::REPEAT_TIMER)
                l.tracker.Repeat(hwnd, Layout(hwnd), Range(hwnd, l), ScrollRange{});
            return 0;
        case WM_VSCROLL: return OnScroll(hwnd, l, wParam, lParam);
        case WM_MOUSEWHEEL: {
            // The wheel distance is signed, with 120 to a notch, and each notch scrolls three
            // lines: -240 gives -2 notches and six SB_LINEDOWN steps. A distance below one notch
            // gives 0 and does not scroll.
            int notches = static_cast<short>(HIWORD(wParam)) / 120;
            for (int i = 0; i < 3 * (notches < 0 ? -notches : notches); ++i)
                OnScroll(hwnd, l, notches > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
            return 0;
        }
        default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

}  // namespace

WindowProc ListBoxProc() {
    return ListBoxWindowProc;
}

}  // namespace platform::controls
