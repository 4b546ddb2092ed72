// COMBOBOX: an edit field (CBS_DROPDOWN, CBS_SIMPLE) or a selection field (CBS_DROPDOWNLIST) over
// a LISTBOX that holds the entries. The drop-down list is a popup window shown below the box; while
// it is open the box holds the mouse capture, so the list never takes the activation.
#include <algorithm>
#include <string>

#include "platform/controls/control_support.h"

namespace platform::controls {
namespace {

// Ids of the child windows. The box tells its children apart by the window handle in WM_COMMAND,
// not by these ids, and the popup form of the list is made without one.
constexpr int EDIT_ID = 1001;
constexpr int LIST_ID = 1000;

// Per-window state. `edit` stays 0 for CBS_DROPDOWNLIST, so a test of `c.edit` also tells which
// kind of field the box has; `list` is 0 before WM_CREATE and again after WM_DESTROY.
struct Combo {
    HWND edit = 0;
    HWND list = 0;
    WindowProc editProc = nullptr;  // the edit's own procedure, under the box's subclass
    HFONT font = 0;
    int fieldHeight = 0;
    // The height the box was created with, less its field. OpenList uses it as the upper limit for
    // the popup.
    int dropHeight = 0;
    bool dropped = false;
    // True while the focus is in the box or its edit. It pairs CBN_SETFOCUS with CBN_KILLFOCUS, so
    // neither is sent twice in a row for an edit field.
    bool focused = false;
    // Set by a press inside the open list. OnButtonUp chooses an entry only when it is set, so
    // letting go of the click that opened the list chooses nothing.
    bool pressedInList = false;
    bool fillingField = false;  // the box itself is putting an entry into the field
};

// One table serves every combo box. Each state is allocated on its own, so a Combo reference stays
// valid while other boxes come and go, until its own window is erased from the table.
StateTable<Combo>& States() {
    static StateTable<Combo> states;
    return states;
}

// The kind is a two-bit number, not a set of flags: simple is 1, drop-down 2 and drop-down list 3.
// Compare the whole value; testing for the bit of CBS_SIMPLE would match a drop-down list too.
DWORD Kind(HWND hwnd) {
    return StyleOf(hwnd) & 0x03;
}
bool HasEdit(HWND hwnd) {
    return Kind(hwnd) != CBS_DROPDOWNLIST;
}

// Layout, hit testing and painting all take the width from here and have to agree on it.
int ButtonWidth() {
    return GetSystemMetrics(SM_CXVSCROLL);
}

// Asks for the length first, then lets the list write into a buffer with one extra byte for the
// terminator, which the resize drops again: "Red" needs 4 bytes and ends as 3. A bad index gives a
// negative length and so an empty string.
std::string ItemText(const Combo& c, int index) {
    LRESULT length = SendMessage(c.list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length < 0) return {};
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    SendMessage(c.list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

// The list's own selection is the one record of what is chosen. It is -1 when nothing is, so
// callers test for >= 0 before using it as an index.
int Selected(const Combo& c) {
    return static_cast<int>(SendMessage(c.list, LB_GETCURSEL, 0, 0));
}

void Redraw(HWND hwnd) {
    InvalidateRect(hwnd, nullptr, FALSE);
}

// The edit field shows the selected entry, wholly selected.
void ShowSelectionInField(HWND hwnd, Combo& c) {
    int selected = Selected(c);
    if (c.edit) {
        std::string text = selected >= 0 ? ItemText(c, selected) : std::string();
        // A selection is not an edit: the field's change notes are not passed on for it.
        c.fillingField = true;
        // The edit sends EN_UPDATE and EN_CHANGE from inside this call, which is why setting the
        // flag just around it is enough for OnFieldCommand to hold them back.
        SendMessage(c.edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
        c.fillingField = false;
        // The range runs from 0 to 0xFFFF, which the edit reads as the end of its text.
        SendMessage(c.edit, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
    }
    Redraw(hwnd);
}

void Layout(HWND hwnd, Combo& c) {
    RECT client;
    GetClientRect(hwnd, &client);
    if (c.edit) {
        // Leaves the button and a small gap free at the right. With a client width of 100 and a
        // 16-pixel button, `right` is 82 and the edit gets 78 pixels, from 2 to 80.
        int right = Kind(hwnd) == CBS_SIMPLE ? client.right : client.right - ButtonWidth() - 2;
        MoveWindow(c.edit, 2, 2, std::max(0, right - 4), std::max(0, c.fieldHeight - 4), TRUE);
    }
    // Only a simple box has its list inside its own client area. The popup list is placed by
    // OpenList each time it opens.
    if (Kind(hwnd) == CBS_SIMPLE)
        MoveWindow(c.list, 0, c.fieldHeight, client.right, std::max(0, client.bottom - c.fieldHeight), TRUE);
}

// The box keeps the height of its field; the height it was made with beyond that is the list's.
void FitField(HWND hwnd, Combo& c) {
    int total = c.fieldHeight + c.dropHeight;
    c.fieldHeight = LineHeightOf(c.font) + 6;
    c.dropHeight = std::max(0, total - c.fieldHeight);
    // A simple box keeps its full window height, because the list below the field is part of it.
    if (Kind(hwnd) == CBS_SIMPLE) return Layout(hwnd, c);
    RECT r;
    GetWindowRect(hwnd, &r);
    // GetWindowRect answers in screen coordinates, while MoveWindow places a child in its parent's
    // client coordinates.
    POINT origin{r.left, r.top};
    if (HWND parent = GetParent(hwnd)) ScreenToClient(parent, &origin);
    MoveWindow(hwnd, origin.x, origin.y, r.right - r.left, c.fieldHeight, TRUE);
    // Done here as well as on WM_SIZE, so the edit follows the new field height even when the move
    // leaves the window's size unchanged.
    Layout(hwnd, c);
}

// Hides the list and tells the parent. `accept` selects between the two closing notes and nothing
// else; moving the selection is the caller's work. A second call finds `dropped` cleared and
// returns, so the notes go out once per opening.
void CloseList(HWND hwnd, Combo& c, bool accept) {
    if (!c.dropped) return;
    c.dropped = false;
    c.pressedInList = false;
    ShowWindow(c.list, SW_HIDE);
    // The capture may have passed to another window by now; that one must not lose it.
    if (GetCapture() == hwnd) ReleaseCapture();
    Redraw(hwnd);
    // The parent may destroy the box while handling this note, and `c` with it. Nothing after this
    // line may touch `c`, and the next note waits for the IsWindow test.
    NotifyParent(hwnd, accept ? CBN_SELENDOK : CBN_SELENDCANCEL);
    if (IsWindow(hwnd)) NotifyParent(hwnd, CBN_CLOSEUP);
}

// Shows the popup under the box. A simple box is turned away, since its list is in view already.
void OpenList(HWND hwnd, Combo& c) {
    if (c.dropped || Kind(hwnd) == CBS_SIMPLE) return;
    // Sent before anything is measured, because a parent may fill the list at this point. It may
    // also destroy the box, so the state is looked up again and `c` is not used past here.
    NotifyParent(hwnd, CBN_DROPDOWN);
    Combo* again = States().Find(hwnd);
    if (!again) return;
    RECT r;
    GetWindowRect(hwnd, &r);
    int itemHeight = static_cast<int>(SendMessage(again->list, LB_GETITEMHEIGHT, 0, 0));
    int count = static_cast<int>(SendMessage(again->list, LB_GETCOUNT, 0, 0));
    // High enough for the entries, but no higher than dropHeight and no lower than one entry. With
    // 16-pixel entries and a dropHeight of 98, three entries give 50, twenty give 98 and an empty
    // list gives 18.
    int height = std::max(itemHeight + 2, std::min(again->dropHeight, count * itemHeight + 2));
    // A popup is placed in screen coordinates, so the window rectangle can be used as it is. The
    // flags keep the activation where it was.
    SetWindowPos(again->list, 0, r.left, r.bottom, r.right - r.left, height, SWP_NOZORDER | SWP_NOACTIVATE);
    int selected = Selected(*again);
    // Brings the current entry into view at the top of the list.
    if (selected >= 0) SendMessage(again->list, LB_SETTOPINDEX, static_cast<WPARAM>(selected), 0);
    ShowWindow(again->list, SW_SHOWNA);
    again->dropped = true;
    // From here on, mouse messages over the list arrive at the box instead; InList translates
    // their points.
    SetCapture(hwnd);
    Redraw(hwnd);
}

// Selects an entry on the user's behalf and reports it. The list is changed first because
// ShowSelectionInField reads the selection back from it, and the note goes last because the parent
// may destroy the box. The current index and a negative one change nothing and send nothing.
void Choose(HWND hwnd, Combo& c, int index) {
    if (index == Selected(c) || index < 0) return;
    SendMessage(c.list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    ShowSelectionInField(hwnd, c);
    NotifyParent(hwnd, CBN_SELCHANGE);
}

// Keys the box takes from its edit field (or has itself as a drop-down list); false for the rest.
bool OnBoxKey(HWND hwnd, Combo& c, UINT msg, WPARAM key) {
    bool alt = msg == WM_SYSKEYDOWN;
    // Toggles the list. Closing it this way counts as accepting the selection.
    if (key == VK_F4 || (alt && (key == VK_DOWN || key == VK_UP))) {
        if (c.dropped)
            CloseList(hwnd, c, true);
        else
            OpenList(hwnd, c);
        return true;
    }
    // Other Alt combinations go back to the caller, so that menu keys keep working.
    if (alt) return false;
    int count = static_cast<int>(SendMessage(c.list, LB_GETCOUNT, 0, 0));
    int selected = Selected(c);
    switch (key) {
        case VK_UP: Choose(hwnd, c, std::max(0, selected - 1)); return true;
        // Stops at the last entry: with 5 entries and the fifth selected, min(4, 5) is 4, which
        // Choose ignores as unchanged. In an empty list the result is -1, ignored as well. The key
        // still counts as handled, so the edit does not move its caret.
        case VK_DOWN: Choose(hwnd, c, std::min(count - 1, selected + 1)); return true;
        case VK_PRIOR: Choose(hwnd, c, std::max(0, selected - 8)); return true;
        // With nothing selected a page down lands on the eighth entry, index 7, or on the last one
        // if there are fewer: 3 entries give index 2.
        case VK_NEXT: Choose(hwnd, c, std::min(count - 1, selected < 0 ? 7 : selected + 8)); return true;
        case VK_RETURN:
        case VK_ESCAPE:
            // With the list closed these keys mean nothing to the box and are left to the edit.
            if (!c.dropped) return false;
            CloseList(hwnd, c, key == VK_RETURN);
            return true;
        case VK_HOME:
        case VK_END:
            // With an edit field, Home and End belong to its caret.
            if (HasEdit(hwnd)) return false;
            Choose(hwnd, c, key == VK_HOME ? 0 : count - 1);
            return true;
        default: return false;
    }
}

// The edit field under the box's subclass: the box's keys go to the box.
LRESULT ComboEditProc(HWND edit, UINT msg, WPARAM wParam, LPARAM lParam) {
    HWND box = GetParent(edit);
    Combo* c = States().Find(box);
    // Covers messages that come when the box has no state, or before OnCreate has recorded the
    // edit's own procedure.
    if (!c || !c->editProc) return DefWindowProc(edit, msg, wParam, lParam);
    WindowProc own = c->editProc;
    switch (msg) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            if (OnBoxKey(box, *c, msg, wParam)) return 0;
            break;
        case WM_CHAR:
            // Enter and Esc close an open list; their characters must not reach the field.
            if ((wParam == '\r' || wParam == 27) && !c->dropped) break;
            if (wParam == '\r' || wParam == 27) return 0;
            break;
        case WM_GETDLGCODE:
            // While the list is open the dialog manager must hand over Enter and Esc, which would
            // otherwise press the dialog's default or cancel button.
            return CallWindowProc(own, edit, msg, wParam, lParam) | (c->dropped ? DLGC_WANTALLKEYS : 0);
        default: break;
    }
    return CallWindowProc(own, edit, msg, wParam, lParam);
}

// A mouse message of the box while the list is open: the list's point in its own client area.
POINT InList(HWND hwnd, const Combo& c, LPARAM lParam) {
    // The point is relative to the box because the box holds the capture, so it goes by way of the
    // screen. With the box's client area at (100, 50) and the list's at (101, 73), the point (10,
    // 30) becomes (110, 80) on the screen and (9, 7) in the list.
    POINT p = MousePoint(lParam);
    ClientToScreen(hwnd, &p);
    ScreenToClient(c.list, &p);
    return p;
}

bool InsideList(const Combo& c, POINT p) {
    RECT r;
    GetClientRect(c.list, &r);
    return PtInRect(&r, p) != FALSE;
}

// Expects a point that InsideList has accepted, so `y` is not negative. With top entry 5, 16-pixel
// entries and y = 40 the index is 5 + 2 = 7. Empty space below the last entry gives -1.
int ItemUnder(const Combo& c, POINT p) {
    int itemHeight = static_cast<int>(SendMessage(c.list, LB_GETITEMHEIGHT, 0, 0));
    int top = static_cast<int>(SendMessage(c.list, LB_GETTOPINDEX, 0, 0));
    int index = top + (itemHeight > 0 ? p.y / itemHeight : 0);
    int count = static_cast<int>(SendMessage(c.list, LB_GETCOUNT, 0, 0));
    return index < count ? index : -1;
}

bool OnButtonArea(HWND hwnd, POINT p) {
    RECT client;
    GetClientRect(hwnd, &client);
    if (!PtInRect(&client, p)) return false;
    // A selection field opens from anywhere on it, an edit field's box only from the strip at the
    // right.
    return !HasEdit(hwnd) || p.x >= client.right - ButtonWidth();
}

LRESULT OnButtonDown(HWND hwnd, Combo& c, LPARAM lParam) {
    // The capture brings every press here while the list is open. One inside the list just moves
    // the highlight, since the choice falls on release. One outside cancels and returns, so a
    // press on the button closes the list instead of opening it anew.
    if (c.dropped) {
        POINT p = InList(hwnd, c, lParam);
        if (InsideList(c, p)) {
            c.pressedInList = true;
            int at = ItemUnder(c, p);
            if (at >= 0) SendMessage(c.list, LB_SETCURSEL, static_cast<WPARAM>(at), 0);
            return 0;
        }
        CloseList(hwnd, c, false);
        return 0;
    }
    if (!OnButtonArea(hwnd, MousePoint(lParam))) return 0;
    // Moving the focus sends notes to the parent, which may destroy the box, hence the fresh
    // lookup before opening.
    SetFocus(c.edit ? c.edit : hwnd);
    if (Combo* again = States().Find(hwnd)) OpenList(hwnd, *again);
    return 0;
}

LRESULT OnMouseMove(HWND hwnd, Combo& c, WPARAM keys, LPARAM lParam) {
    // The highlight follows the mouse only while the left button is held.
    if (!c.dropped || !(keys & MK_LBUTTON)) return 0;
    POINT p = InList(hwnd, c, lParam);
    if (!InsideList(c, p)) return 0;
    int at = ItemUnder(c, p);
    if (at >= 0) SendMessage(c.list, LB_SETCURSEL, static_cast<WPARAM>(at), 0);
    return 0;
}

LRESULT OnButtonUp(HWND hwnd, Combo& c, LPARAM lParam) {
    if (!c.dropped) return 0;
    POINT p = InList(hwnd, c, lParam);
    // A release outside the list, or one whose press was not in it, leaves the list open.
    if (!InsideList(c, p) || !c.pressedInList) return 0;
    int at = ItemUnder(c, p);
    // Releasing on the empty space below the last entry closes the list as a cancel. `at` was
    // worked out before this, while the list was still showing.
    CloseList(hwnd, c, at >= 0);
    Combo* again = States().Find(hwnd);
    if (!again || at < 0) return 0;
    // The press and the drag have already moved the list's selection, so the field only has to
    // catch up with it.
    ShowSelectionInField(hwnd, *again);
    NotifyParent(hwnd, CBN_SELCHANGE);
    return 0;
}

void PaintButton(HDC hdc, const RECT& r, bool pressed) {
    FillSolid(hdc, r, GetSysColor(COLOR_BTNFACE));
    FrameRect(hdc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
    RECT inner = r;
    InflateRect(&inner, -1, -1);
    if (!pressed) DrawEdge3D(hdc, inner, true);
    // A pressed button has no raised edge and its arrow moves one pixel right and down.
    int cx = (r.left + r.right) / 2 + (pressed ? 1 : 0), cy = (r.top + r.bottom) / 2 + (pressed ? 1 : 0);
    // Four rows, each one pixel high and two narrower than the row above: 7, 5, 3 and 1 pixels,
    // making a triangle that points down.
    for (int i = 0; i < 4; ++i)
        FillSolid(hdc, RECT{cx - 3 + i, cy - 2 + i, cx + 4 - i, cy - 1 + i}, GetSysColor(COLOR_BTNTEXT));
}

void Paint(HWND hwnd, HDC hdc) {
    Combo& c = *States().Find(hwnd);
    SelectObject(hdc, FontOrSystem(c.font));
    // The parent may set text colours in this call, so it comes before the highlight and disabled
    // colours below, which override them.
    HBRUSH background = ControlColours(hwnd, hdc, CTLCOLOR_EDIT);
    RECT client;
    GetClientRect(hwnd, &client);
    RECT field{0, 0, client.right, c.fieldHeight};
    if (Kind(hwnd) != CBS_SIMPLE) field.right -= ButtonWidth();
    FillRect(hdc, &field, background);
    FrameRect(hdc, &field, GetSysColorBrush(COLOR_WINDOWFRAME));
    // Sunken, as a bordered edit field: a shadow inside the frame, at the top and left.
    RECT shadowTop{field.left + 1, field.top + 1, field.right - 1, field.top + 2};
    RECT shadowLeft{field.left + 1, field.top + 1, field.left + 2, field.bottom - 1};
    FillRect(hdc, &shadowTop, GetSysColorBrush(COLOR_BTNSHADOW));
    FillRect(hdc, &shadowLeft, GetSysColorBrush(COLOR_BTNSHADOW));
    if (Kind(hwnd) != CBS_SIMPLE)
        PaintButton(hdc, RECT{field.right, 0, client.right, c.fieldHeight}, c.dropped);
    // An edit child draws its own text. Only the selection field has to show the entry itself.
    if (!HasEdit(hwnd)) {
        RECT text{field.left + 2, field.top + 2, field.right - 2, field.bottom - 2};
        int selected = Selected(c);
        if (c.focused) {
            FillRect(hdc, &text, GetSysColorBrush(COLOR_HIGHLIGHT));
            SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        } else if (!IsWindowEnabled(hwnd)) {
            SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
        }
        SetBkMode(hdc, TRANSPARENT);
        if (selected >= 0) {
            std::string label = ItemText(c, selected);
            text.left += 2;
            // DT_NOPREFIX keeps an ampersand in an entry as a plain character instead of an
            // underline mark.
            DrawText(hdc, label.c_str(), -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
    }
}

LRESULT OnCreate(HWND hwnd, Combo& c, const CREATESTRUCT* cs) {
    auto instance = static_cast<HINSTANCE>(GetWindowWord(hwnd, GWW_HINSTANCE));
    DWORD style = StyleOf(hwnd);
    // The box's sort and scroll bar styles are carried out by the list, so they are translated for
    // it here.
    DWORD listStyle = WS_BORDER | (style & CBS_SORT ? LBS_SORT : 0) | (style & WS_VSCROLL);
    // A popup's owner is the box's top-level window, so the drop-down list tells nobody anything:
    // the box reads it and answers for it.
    if (Kind(hwnd) == CBS_SIMPLE)
        c.list = CreateWindow("LISTBOX", "", WS_CHILD | WS_VISIBLE | LBS_NOTIFY | listStyle, 0, 0, 0, 0, hwnd,
                              static_cast<HMENU>(LIST_ID), instance, nullptr);
    else
        c.list = CreateWindow("LISTBOX", "", WS_POPUP | listStyle, 0, 0, 0, 0, hwnd, 0, instance, nullptr);
    // Returning -1 from WM_CREATE makes the creation of the box fail.
    if (!c.list) return -1;
    if (HasEdit(hwnd)) {
        DWORD editStyle = WS_CHILD | WS_VISIBLE | (style & CBS_AUTOHSCROLL ? ES_AUTOHSCROLL : 0) |
                          (style & CBS_OEMCONVERT ? ES_OEMCONVERT : 0);
        c.edit = CreateWindow("EDIT", "", editStyle, 0, 0, 0, 0, hwnd, static_cast<HMENU>(EDIT_ID), instance,
                              nullptr);
        if (!c.edit) return -1;
        // Read before it is replaced, since ComboEditProc passes on to this procedure whatever the
        // box does not take.
        c.editProc = reinterpret_cast<WindowProc>(GetWindowLongPtr(c.edit, GWL_WNDPROC));
        SetWindowLongPtr(c.edit, GWL_WNDPROC, reinterpret_cast<std::intptr_t>(ComboEditProc));
    }
    // Starts with the whole creation height as the list's share, with fieldHeight still 0;
    // FitField then splits it.
    c.dropHeight = cs ? cs->cy : 0;
    FitField(hwnd, c);
    return 0;
}

LRESULT OnFieldCommand(HWND hwnd, Combo& c, LPARAM lParam) {
    // The low word of lParam is the sender's handle, the high word its code. The test for a zero
    // `c.edit` stops a command without a sender from matching a box that has no edit.
    if (static_cast<HWND>(LOWORD(static_cast<std::uintptr_t>(lParam))) != c.edit || !c.edit) return 0;
    switch (HIWORD(static_cast<std::uintptr_t>(lParam))) {
        case EN_SETFOCUS:
            // As in Windows 3.1: focus on the box selects its whole field.
            SendMessage(c.edit, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
            if (!c.focused) {
                c.focused = true;
                NotifyParent(hwnd, CBN_SETFOCUS);
            }
            break;
        case EN_KILLFOCUS:
            // Focus that goes from the edit to the box itself has not left: WM_SETFOCUS hands it
            // straight back, and `focused` stays set so that the parent hears nothing of it.
            if (GetFocus() != hwnd && c.focused) {
                c.focused = false;
                CloseList(hwnd, c, false);
                if (IsWindow(hwnd)) NotifyParent(hwnd, CBN_KILLFOCUS);
            }
            break;
        case EN_CHANGE:
            if (!c.fillingField) NotifyParent(hwnd, CBN_EDITCHANGE);
            break;
        case EN_UPDATE:
            if (!c.fillingField) NotifyParent(hwnd, CBN_EDITUPDATE);
            break;
        default: break;
    }
    return 0;
}

LRESULT OnListCommand(HWND hwnd, Combo& c, LPARAM lParam) {
    // The list has already changed its selection when this note comes, so the field is brought up
    // to date before the parent is told.
    if (HIWORD(static_cast<std::uintptr_t>(lParam)) == LBN_SELCHANGE && Kind(hwnd) == CBS_SIMPLE) {
        ShowSelectionInField(hwnd, c);
        NotifyParent(hwnd, CBN_SELCHANGE);
    }
    if (HIWORD(static_cast<std::uintptr_t>(lParam)) == LBN_DBLCLK) NotifyParent(hwnd, CBN_DBLCLK);
    return 0;
}

const char* TextParam(LPARAM lParam) {
    return lParam ? reinterpret_cast<const char*>(lParam) : "";
}

// Passes a message to the list and turns its error results into the combo box ones; any other
// result goes back unchanged.
LRESULT Forward(HWND to, UINT msg, WPARAM wParam, LPARAM lParam) {
    LRESULT result = SendMessage(to, msg, wParam, lParam);
    return result == LB_ERR ? CB_ERR : result == LB_ERRSPACE ? CB_ERRSPACE : result;
}

LRESULT OnComboMessage(HWND hwnd, Combo& c, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case CB_GETEDITSEL: return c.edit ? SendMessage(c.edit, EM_GETSEL, 0, 0) : CB_ERR;
        case CB_LIMITTEXT:
            if (!c.edit) return CB_ERR;
            SendMessage(c.edit, EM_LIMITTEXT, wParam, 0);
            return TRUE;
        case CB_SETEDITSEL:
            if (!c.edit) return CB_ERR;
            SendMessage(c.edit, EM_SETSEL, 0, lParam);
            return TRUE;
        // Invalidating first is fine here: it only marks the area, and the painting later reads
        // the list as it is by then.
        case CB_ADDSTRING: Redraw(hwnd); return Forward(c.list, LB_ADDSTRING, 0, lParam);
        case CB_INSERTSTRING: Redraw(hwnd); return Forward(c.list, LB_INSERTSTRING, wParam, lParam);
        case CB_DELETESTRING: Redraw(hwnd); return Forward(c.list, LB_DELETESTRING, wParam, 0);
        case CB_GETCOUNT: return Forward(c.list, LB_GETCOUNT, 0, 0);
        case CB_GETCURSEL: return Forward(c.list, LB_GETCURSEL, 0, 0);
        case CB_GETLBTEXT: return Forward(c.list, LB_GETTEXT, wParam, lParam);
        case CB_GETLBTEXTLEN: return Forward(c.list, LB_GETTEXTLEN, wParam, 0);
        case CB_RESETCONTENT:
            SendMessage(c.list, LB_RESETCONTENT, 0, 0);
            if (c.edit) SendMessage(c.edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
            Redraw(hwnd);
            return CB_OKAY;
        case CB_FINDSTRING: return Forward(c.list, LB_FINDSTRING, wParam, lParam);
        case CB_FINDSTRINGEXACT: return Forward(c.list, LB_FINDSTRINGEXACT, wParam, lParam);
        // Like CB_SETCURSEL, this updates the field but sends no CBN_SELCHANGE; that note is for
        // choices made by the user. If nothing matches, the old selection stays.
        case CB_SELECTSTRING: {
            LRESULT found = SendMessage(c.list, LB_FINDSTRING, wParam, lParam);
            if (found < 0) return CB_ERR;
            SendMessage(c.list, LB_SETCURSEL, static_cast<WPARAM>(found), 0);
            ShowSelectionInField(hwnd, c);
            return found;
        }
        case CB_SETCURSEL: {
            // An index of -1 is valid and clears both the selection and the field. The result is
            // then CB_ERR although the message has done its work.
            int index = IndexArgument(wParam);
            LRESULT count = SendMessage(c.list, LB_GETCOUNT, 0, 0);
            if (index < -1 || index >= count) return CB_ERR;
            SendMessage(c.list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
            ShowSelectionInField(hwnd, c);
            return index < 0 ? CB_ERR : index;
        }
        case CB_SHOWDROPDOWN:
            if (wParam)
                OpenList(hwnd, c);
            else
                CloseList(hwnd, c, false);
            return TRUE;
        case CB_GETITEMDATA: return Forward(c.list, LB_GETITEMDATA, wParam, 0);
        case CB_SETITEMDATA: return Forward(c.list, LB_SETITEMDATA, wParam, lParam);
        case CB_GETDROPPEDCONTROLRECT: {
            auto* out = reinterpret_cast<RECT*>(lParam);
            if (!out) return CB_ERR;
            GetWindowRect(hwnd, out);
            // Reports field and full drop height together, whether or not the list is open and
            // however few entries would shorten it.
            out->bottom = out->top + c.fieldHeight + c.dropHeight;
            return CB_OKAY;
        }
        case CB_GETDROPPEDSTATE: return c.dropped ? TRUE : FALSE;
        default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

LRESULT OnSetText(HWND hwnd, Combo& c, LPARAM lParam) {
    if (c.edit) return SendMessage(c.edit, WM_SETTEXT, 0, lParam);
    // Without an edit field, setting the text means selecting the entry that equals it. The search
    // starts at the first entry, and with no match the selection is left alone.
    LRESULT found = SendMessage(c.list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                reinterpret_cast<LPARAM>(TextParam(lParam)));
    if (found < 0) return CB_ERR;
    SendMessage(c.list, LB_SETCURSEL, static_cast<WPARAM>(found), 0);
    Redraw(hwnd);
    return TRUE;
}

LRESULT OnGetText(const Combo& c, WPARAM capacity, LPARAM lParam) {
    if (c.edit) return SendMessage(c.edit, WM_GETTEXT, capacity, lParam);
    auto* buffer = reinterpret_cast<char*>(lParam);
    if (!buffer || capacity == 0) return 0;
    int selected = Selected(c);
    std::string text = selected >= 0 ? ItemText(c, selected) : std::string();
    // `capacity` counts the terminator: with room for 4, "Green" is copied as "Gre" and 3 is
    // returned.
    std::size_t n = std::min<std::size_t>(capacity - 1, text.size());
    text.copy(buffer, n);
    buffer[n] = '\0';
    return static_cast<LRESULT>(n);
}

LRESULT ComboWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The state has to exist before the rest of the procedure runs. Messages that find none,
    // before this or after WM_NCDESTROY, get the default handling.
    if (msg == WM_NCCREATE) States().Create(hwnd);
    Combo* found = States().Find(hwnd);
    if (!found) return DefWindowProc(hwnd, msg, wParam, lParam);
    Combo& c = *found;
    // Without a list, early in creation or after WM_DESTROY, these messages fall through to the
    // default handling at the end.
    if (msg >= CB_GETEDITSEL && msg <= CB_FINDSTRINGEXACT && c.list)
        return OnComboMessage(hwnd, c, msg, wParam, lParam);
    switch (msg) {
        case WM_CREATE: return OnCreate(hwnd, c, reinterpret_cast<const CREATESTRUCT*>(lParam));
        case WM_DESTROY:
            // A simple box's list is a child and is destroyed with the box. The popup is not, so
            // it has to be destroyed here.
            if (c.list && !HasStyle(c.list, WS_CHILD)) DestroyWindow(c.list);
            c.list = 0;
            return 0;
        case WM_NCDESTROY: States().Erase(hwnd); return DefWindowProc(hwnd, msg, wParam, lParam);
        case WM_PAINT: return PaintControl(hwnd, Paint);
        case WM_ERASEBKGND: return 1;
        case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS | (c.dropped ? DLGC_WANTALLKEYS : 0);
        // The edit and the list ask their parent, the box, for colours; passing the question up
        // lets the dialog colour them too.
        case WM_CTLCOLOR: {
            HWND parent = GetParent(hwnd);
            return parent ? SendMessage(parent, WM_CTLCOLOR, wParam, lParam) : 0;
        }
        case WM_COMMAND:
            if (c.list && static_cast<HWND>(LOWORD(static_cast<std::uintptr_t>(lParam))) == c.list)
                return OnListCommand(hwnd, c, lParam);
            return OnFieldCommand(hwnd, c, lParam);
        case WM_SETFONT:
            c.font = static_cast<HFONT>(wParam);
            if (c.edit) SendMessage(c.edit, WM_SETFONT, wParam, lParam);
            if (c.list) SendMessage(c.list, WM_SETFONT, wParam, lParam);
            // The field height follows from the font, so the box is fitted again after the
            // children have theirs.
            FitField(hwnd, c);
            if (LOWORD(static_cast<std::uintptr_t>(lParam))) Redraw(hwnd);
            return 0;
        case WM_GETFONT: return c.font;
        case WM_SIZE: Layout(hwnd, c); return 0;
        case WM_SETTEXT: return OnSetText(hwnd, c, lParam);
        case WM_GETTEXT: return OnGetText(c, wParam, lParam);
        case WM_GETTEXTLENGTH: {
            if (c.edit) return SendMessage(c.edit, WM_GETTEXTLENGTH, 0, 0);
            int selected = Selected(c);
            return selected >= 0 ? SendMessage(c.list, LB_GETTEXTLEN, static_cast<WPARAM>(selected), 0) : 0;
        }
        case WM_ENABLE:
            if (c.edit) EnableWindow(c.edit, wParam != 0);
            Redraw(hwnd);
            return 0;
        case WM_SETFOCUS:
            if (c.edit) {
                // No note is sent here, because the edit's EN_SETFOCUS comes back through
                // OnFieldCommand and produces CBN_SETFOCUS.
                SetFocus(c.edit);
                return 0;
            }
            c.focused = true;
            Redraw(hwnd);
            NotifyParent(hwnd, CBN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            if (c.edit && static_cast<HWND>(wParam) == c.edit) return 0;
            if (!c.edit) {
                c.focused = false;
                CloseList(hwnd, c, false);
                Redraw(hwnd);
                if (IsWindow(hwnd)) NotifyParent(hwnd, CBN_KILLFOCUS);
            }
            return 0;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            // A system key that the box does not take must reach the default handling, or Alt
            // would no longer open menus.
            if (!OnBoxKey(hwnd, c, msg, wParam) && msg == WM_SYSKEYDOWN)
                return DefWindowProc(hwnd, msg, wParam, lParam);
            return 0;
        case WM_CHAR:
            if (!c.edit && static_cast<unsigned char>(wParam) > ' ') {
                char typed = static_cast<char>(wParam);
                // Searches on from the entry after the selected one, so typing the same letter
                // again steps through the entries that begin with it. The temporary string lives
                // until SendMessage has returned.
                LRESULT at = SendMessage(c.list, LB_FINDSTRING, static_cast<WPARAM>(Selected(c)),
                                         reinterpret_cast<LPARAM>(std::string(1, typed).c_str()));
                if (at >= 0) Choose(hwnd, c, static_cast<int>(at));
            }
            return 0;
        case WM_LBUTTONDOWN:
        // The second click of a quick pair counts as a press, so it can close what the first one
        // opened.
        case WM_LBUTTONDBLCLK: return OnButtonDown(hwnd, c, lParam);
        case WM_MOUSEMOVE: return OnMouseMove(hwnd, c, wParam, lParam);
        case WM_LBUTTONUP: return OnButtonUp(hwnd, c, lParam);
        default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

}  // namespace

WindowProc ComboBoxProc() {
    return ComboWindowProc;
}

}  // namespace platform::controls
