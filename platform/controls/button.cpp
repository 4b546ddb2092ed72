// BUTTON: push and default push buttons, check boxes, radio buttons and group boxes, in the 3-D look.
#include <cstring>
#include <string>

#include "platform/controls/control_support.h"
#include "platform/dialog.h"

namespace platform::controls {
namespace {

// The state of one button window, made on WM_NCCREATE and erased on WM_NCDESTROY. The kind of
// button is not kept here: Kind reads it from the window style each time, so a BM_SETSTYLE takes
// effect at once.
struct Button {
    // 0, 1 or 2 (indeterminate); BM_SETCHECK keeps it in that range.
    UINT check = BST_UNCHECKED;
    bool pushed = false;    // drawn pressed in
    bool tracking = false;  // mouse button down on it, or Space held
    bool focused = false;
    // 0 until WM_SETFONT. The handle is just stored and never deleted here, so it stays the
    // sender's to free.
    HFONT font = 0;
};

// A pointer from Find is good only while the window lives: look it up again after anything that
// can run the parent's code.
StateTable<Button>& States() {
    static StateTable<Button> states;
    return states;
}

// Side in pixels of the check box and radio square. The offsets in PaintCheckMark and the radio
// dot are fitted to 13 and must change with it.
constexpr int BOX = 13;

// The kind is the low four bits; flags above them are masked off. Style 0x23 gives 3,
// BS_AUTOCHECKBOX, without its BS_LEFTTEXT.
DWORD Kind(HWND hwnd) {
    return StyleOf(hwnd) & 0x0F;
}
bool IsPush(DWORD kind) {
    return kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON;
}
bool IsRadio(DWORD kind) {
    return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON;
}

// The dotted frame of the focused button.
void DrawFocusFrame(HDC hdc, const RECT& r) {
    COLORREF colour = GetSysColor(COLOR_BTNTEXT);
    // Every second pixel makes the dots. The right and bottom edges of a RECT lie outside it,
    // hence the - 1 on the far sides.
    for (int x = r.left; x < r.right; x += 2) {
        SetPixel(hdc, x, r.top, colour);
        SetPixel(hdc, x, r.bottom - 1, colour);
    }
    for (int y = r.top; y < r.bottom; y += 2) {
        SetPixel(hdc, r.left, y, colour);
        SetPixel(hdc, r.right - 1, y, colour);
    }
}

void PaintLabel(HWND hwnd, HDC hdc, RECT area, UINT format, const Button& b) {
    std::string text = TextOf(hwnd);
    SetBkMode(hdc, TRANSPARENT);
    // Must follow ControlColours, which Paint calls earlier, so that grey wins over the parent's
    // text colour.
    if (!IsWindowEnabled(hwnd)) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
    DrawText(hdc, text.c_str(), -1, &area, format);
    if (b.focused && !text.empty()) {
        RECT measured = area;
        // DT_CALCRECT measures without drawing, so the focus frame can hug the text instead of the
        // whole label area.
        DrawText(hdc, text.c_str(), -1, &measured, format | DT_CALCRECT);
        int width = measured.right - measured.left, height = measured.bottom - measured.top;
        int left = area.left;
        // In an area from 0 to 100, text 40 wide starts at 30, and the frame then runs from 28 to
        // 72.
        if (format & DT_CENTER) left = area.left + (area.right - area.left - width) / 2;
        // Centred without a test of the format, as both callers pass DT_VCENTER.
        int top = area.top + (area.bottom - area.top - height) / 2;
        DrawFocusFrame(hdc, RECT{left - 2, top - 1, left + width + 2, top + height + 1});
    }
}

// Works from the outside in: r shrinks by a pixel after each frame, so a default button, with its
// second frame, has a slightly smaller face and label area.
void PaintPush(HWND hwnd, HDC hdc, const RECT& client, const Button& b) {
    bool isDefault = Kind(hwnd) == BS_DEFPUSHBUTTON;
    FillSolid(hdc, client, GetSysColor(COLOR_BTNFACE));
    HBRUSH frame = GetSysColorBrush(COLOR_WINDOWFRAME);
    RECT r = client;
    FrameRect(hdc, &r, frame);
    InflateRect(&r, -1, -1);
    if (isDefault) {
        FrameRect(hdc, &r, frame);
        InflateRect(&r, -1, -1);
    }
    if (b.pushed) {
        RECT shadowTop{r.left, r.top, r.right, r.top + 1};
        RECT shadowLeft{r.left, r.top, r.left + 1, r.bottom};
        FillRect(hdc, &shadowTop, GetSysColorBrush(COLOR_BTNSHADOW));
        FillRect(hdc, &shadowLeft, GetSysColorBrush(COLOR_BTNSHADOW));
    } else {
        DrawEdge3D(hdc, r, true);
        RECT inner = r;
        // A second shadow line, one pixel inside the edge, thickens the bottom and right of the
        // raised face.
        InflateRect(&inner, -1, -1);
        RECT shadowBottom{inner.left, inner.bottom - 1, inner.right, inner.bottom};
        RECT shadowRight{inner.right - 1, inner.top, inner.right, inner.bottom};
        FillRect(hdc, &shadowBottom, GetSysColorBrush(COLOR_BTNSHADOW));
        FillRect(hdc, &shadowRight, GetSysColorBrush(COLOR_BTNSHADOW));
    }
    // The face keeps the 3-D colours; the label takes the text colour the parent chose.
    RECT label = r;
    // The label moves down and right with the press.
    if (b.pushed) OffsetRect(&label, 1, 1);
    PaintLabel(hwnd, hdc, label, DT_CENTER | DT_VCENTER | DT_SINGLELINE, b);
}

void PaintCheckMark(HDC hdc, const RECT& box) {
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_WINDOWTEXT));
    HGDIOBJ old = SelectObject(hdc, pen);
    // A tick three pixels thick: down from the left, then up to the right.
    for (int t = 0; t < 3; ++t) {
        // LineTo leaves out its end point: for t = 0 the tick starts at (3, 5), turns at (5, 7)
        // and stops at (9, 3), within the box.
        MoveTo(hdc, box.left + 3, box.top + 5 + t);
        LineTo(hdc, box.left + 5, box.top + 7 + t);
        LineTo(hdc, box.left + 10, box.top + 2 + t);
    }
    // The pen has to be out of the device context before it can be deleted.
    SelectObject(hdc, old);
    DeleteObject(pen);
}

void PaintCheckBox(HWND hwnd, HDC hdc, const RECT& client, const Button& b, HBRUSH background) {
    FillRect(hdc, &client, background);
    bool leftText = HasStyle(hwnd, BS_LEFTTEXT);
    // Centres the box on the height: a client 20 high puts it at 3, as (20 - 13) / 2 rounds down.
    int top = client.top + (client.bottom - client.top - BOX) / 2;
    int left = leftText ? client.right - BOX : client.left;
    RECT box{left, top, left + BOX, top + BOX};
    bool radio = IsRadio(Kind(hwnd));
    if (radio) {
        HBRUSH inside = GetSysColorBrush(b.pushed ? COLOR_BTNFACE : COLOR_WINDOW);
        HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
        HGDIOBJ oldPen = SelectObject(hdc, pen);
        HGDIOBJ oldBrush = SelectObject(hdc, inside);
        Ellipse(hdc, box.left, box.top, box.right - 1, box.bottom - 1);
        // Any non-zero check shows the dot; radio buttons have no separate look for 2.
        if (b.check) {
            SelectObject(hdc, GetSysColorBrush(COLOR_WINDOWTEXT));
            SelectObject(hdc, GetStockObject(NULL_PEN));
            Ellipse(hdc, box.left + 3, box.top + 3, box.right - 4, box.bottom - 4);
        }
        SelectObject(hdc, oldPen);
        SelectObject(hdc, oldBrush);
        DeleteObject(pen);
    } else {
        FillSolid(hdc, box, GetSysColor(b.pushed ? COLOR_BTNFACE : COLOR_WINDOW));
        DrawEdge3D(hdc, box, false);
        RECT inner = box;
        InflateRect(&inner, -1, -1);
        RECT darkTop{inner.left, inner.top, inner.right - 1, inner.top + 1};
        RECT darkLeft{inner.left, inner.top, inner.left + 1, inner.bottom - 1};
        FillRect(hdc, &darkTop, GetSysColorBrush(COLOR_WINDOWFRAME));
        FillRect(hdc, &darkLeft, GetSysColorBrush(COLOR_WINDOWFRAME));
        if (b.check == BST_CHECKED) PaintCheckMark(hdc, box);
        if (b.check == 2) {  // indeterminate
            RECT grey = inner;
            InflateRect(&grey, -2, -2);
            FillRect(hdc, &grey, GetSysColorBrush(COLOR_BTNSHADOW));
        }
    }
    RECT label = client;
    if (leftText)
        label.right = box.left - 4;
    else
        label.left = box.right + 4;
    PaintLabel(hwnd, hdc, label, DT_LEFT | DT_VCENTER | DT_SINGLELINE, b);
}

// Paints only the frame and the caption, leaving the inside untouched, where the framed controls
// lie.
void PaintGroupBox(HWND hwnd, HDC hdc, const RECT& client, HBRUSH background) {
    int lineHeight = LineHeightOf(States().Find(hwnd)->font);
    // The top line runs through the middle of the caption: a line height of 16 puts it 8 below the
    // client's top.
    int y = client.top + lineHeight / 2;
    RECT frame{client.left, y, client.right, client.bottom};
    // An etched frame: a dark line with a light one beside it.
    HBRUSH dark = GetSysColorBrush(COLOR_BTNSHADOW);
    HBRUSH light = GetSysColorBrush(COLOR_BTNHIGHLIGHT);
    RECT outer{frame.left, frame.top, frame.right - 1, frame.bottom - 1};
    RECT inner{frame.left + 1, frame.top + 1, frame.right, frame.bottom};
    // Light goes first, so that dark wins where the two frames cross.
    FrameRect(hdc, &inner, light);
    FrameRect(hdc, &outer, dark);
    std::string text = TextOf(hwnd);
    if (text.empty()) return;
    RECT label{client.left + 8, client.top, client.right - 8, client.top + lineHeight};
    // Shrinks label to the size of the caption, so that only that much of the frame is wiped out
    // below.
    DrawText(hdc, text.c_str(), -1, &label, DT_LEFT | DT_SINGLELINE | DT_CALCRECT);
    label.left -= 2;
    label.right += 2;
    FillRect(hdc, &label, background);
    // Undoes the left margin of the gap, so the text starts 8 pixels in, with 2 clear pixels
    // before it.
    label.left += 2;
    SetBkMode(hdc, TRANSPARENT);
    if (!IsWindowEnabled(hwnd)) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
    DrawText(hdc, text.c_str(), -1, &label, DT_LEFT | DT_SINGLELINE);
}

void Paint(HWND hwnd, HDC hdc) {
    Button& b = *States().Find(hwnd);
    RECT client;
    GetClientRect(hwnd, &client);
    // The font comes before the painters because they measure text with whatever is selected.
    SelectObject(hdc, FontOrSystem(b.font));
    HBRUSH background = ControlColours(hwnd, hdc, CTLCOLOR_BTN);
    DWORD kind = Kind(hwnd);
    if (IsPush(kind))
        PaintPush(hwnd, hdc, client, b);
    else if (kind == BS_GROUPBOX)
        PaintGroupBox(hwnd, hdc, client, background);
    else
        PaintCheckBox(hwnd, hdc, client, b, background);
}

void Redraw(HWND hwnd) {
    // Asks for no erase, since WM_ERASEBKGND does nothing here.
    InvalidateRect(hwnd, nullptr, FALSE);
}

void SetPushed(HWND hwnd, Button& b, bool pushed) {
    // Without this test every mouse move during a drag would repaint the button.
    if (b.pushed == pushed) return;
    b.pushed = pushed;
    Redraw(hwnd);
}

// Walks the dialog group from hwnd until it comes round again or ends, leaving hwnd itself alone.
// Group members that do not report DLGC_RADIOBUTTON are skipped, since BM_SETCHECK has the number
// of other messages in other classes.
void UncheckRestOfGroup(HWND hwnd) {
    HWND parent = GetParent(hwnd);
    if (!parent) return;
    for (HWND other = GetNextDlgGroupItem(parent, hwnd, FALSE); other && other != hwnd;
         other = GetNextDlgGroupItem(parent, other, FALSE)) {
        if (SendMessage(other, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)
            SendMessage(other, BM_SETCHECK, BST_UNCHECKED, 0);
    }
}

// What a completed click does; the notification comes last, as the parent may destroy the button.
void Click(HWND hwnd) {
    Button* b = States().Find(hwnd);
    if (!b) return;
    switch (Kind(hwnd)) {
        case BS_AUTOCHECKBOX:
            // Both checked and indeterminate go to unchecked.
            SendMessage(hwnd, BM_SETCHECK, b->check ? BST_UNCHECKED : BST_CHECKED, 0);
            break;
        // Cycles 0, 1, 2 and back to 0.
        case BS_AUTO3STATE: SendMessage(hwnd, BM_SETCHECK, (b->check + 1) % 3, 0); break;
        case BS_AUTORADIOBUTTON:
            // The group is settled before the parent hears of the click, so its handler finds one
            // choice checked.
            UncheckRestOfGroup(hwnd);
            SendMessage(hwnd, BM_SETCHECK, BST_CHECKED, 0);
            break;
        // Plain check boxes and radio buttons keep their mark; changing it is left to the parent,
        // on BN_CLICKED.
        default: break;
    }
    NotifyParent(hwnd, BN_CLICKED);
}

// UncheckRestOfGroup depends on the radio bit given here.
UINT DialogCode(HWND hwnd) {
    DWORD kind = Kind(hwnd);
    if (kind == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    if (kind == BS_PUSHBUTTON) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    if (IsRadio(kind)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
    if (kind == BS_GROUPBOX) return DLGC_STATIC;
    return DLGC_BUTTON;
}

LRESULT OnButtonUp(HWND hwnd, Button& b) {
    // Taken first, as the lines below clear both flags. A mouse released outside the button has
    // already cleared pushed, so it gives no click.
    bool wasPushed = b.pushed && b.tracking;
    b.tracking = false;
    // The space bar also ends up here, and it takes no capture.
    if (GetCapture() == hwnd) ReleaseCapture();
    SetPushed(hwnd, b, false);
    // Comes last: b may be gone once the parent has been notified.
    if (wasPushed) Click(hwnd);
    return 0;
}

LRESULT ButtonWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Has to precede the lookup, so that WM_NCCREATE already finds its state. Messages before it,
    // or after WM_NCDESTROY, get the default handling.
    if (msg == WM_NCCREATE) States().Create(hwnd);
    Button* b = States().Find(hwnd);
    if (!b) return DefWindowProc(hwnd, msg, wParam, lParam);
    switch (msg) {
        case WM_NCDESTROY: States().Erase(hwnd); return DefWindowProc(hwnd, msg, wParam, lParam);
        case WM_PAINT: return PaintControl(hwnd, Paint);
        case WM_ERASEBKGND: return 1;
        case WM_GETDLGCODE: return DialogCode(hwnd);
        case WM_NCHITTEST:
            // A group box frames other controls: the mouse goes through it to them.
            if (Kind(hwnd) == BS_GROUPBOX) return HTTRANSPARENT;
            return DefWindowProc(hwnd, msg, wParam, lParam);
        case WM_SETFONT:
            b->font = static_cast<HFONT>(wParam);
            if (LOWORD(static_cast<std::uintptr_t>(lParam))) Redraw(hwnd);
            return 0;
        case WM_GETFONT: return b->font;
        case WM_SETTEXT: {
            // The default handling stores the new text, so it runs before the redraw.
            LRESULT result = DefWindowProc(hwnd, msg, wParam, lParam);
            Redraw(hwnd);
            return result;
        }
        case WM_ENABLE: Redraw(hwnd); return 0;
        case WM_SETFOCUS:
            b->focused = true;
            Redraw(hwnd);
            return 0;
        case WM_KILLFOCUS:
            b->focused = false;
            // Losing the focus abandons a press: with tracking off, the later release of mouse or
            // Space does nothing.
            b->tracking = false;
            if (GetCapture() == hwnd) ReleaseCapture();
            b->pushed = false;
            Redraw(hwnd);
            return 0;
        case WM_LBUTTONDOWN:
        // The second press of a double click counts as an ordinary one, so quick clicks each take
        // effect.
        case WM_LBUTTONDBLCLK:
            if (Kind(hwnd) == BS_GROUPBOX) return 0;
            if (GetFocus() != hwnd) SetFocus(hwnd);
            // SetFocus sends messages whose handlers may destroy this button, so the earlier
            // pointer cannot be relied on.
            b = States().Find(hwnd);
            if (!b) return 0;
            b->tracking = true;
            // Brings the release here even when the mouse has left the button.
            SetCapture(hwnd);
            SetPushed(hwnd, *b, true);
            return 0;
        case WM_MOUSEMOVE:
            // Dragging off the button lets it up and dragging back presses it again. A press by
            // Space has no capture and ignores the mouse.
            if (b->tracking && GetCapture() == hwnd) {
                RECT client;
                GetClientRect(hwnd, &client);
                SetPushed(hwnd, *b, PtInRect(&client, MousePoint(lParam)) != FALSE);
            }
            return 0;
        case WM_LBUTTONUP: return b->tracking ? OnButtonUp(hwnd, *b) : 0;
        case WM_KEYDOWN:
            if (wParam == VK_SPACE && Kind(hwnd) != BS_GROUPBOX) {
                // Key repeat is harmless: the flag is already set and SetPushed returns early.
                b->tracking = true;
                SetPushed(hwnd, *b, true);
            }
            return 0;
        case WM_KEYUP:
            if (wParam == VK_SPACE && b->tracking) return OnButtonUp(hwnd, *b);
            return 0;
        case WM_CHAR: return 0;
        case BM_GETCHECK: return b->check;
        case BM_SETCHECK: {
            // Values above 2 count as checked: 5 is stored as 1.
            UINT check = static_cast<UINT>(wParam) > 2 ? BST_CHECKED : static_cast<UINT>(wParam);
            if (b->check != check) {
                b->check = check;
                Redraw(hwnd);
            }
            return 0;
        }
        // The check needs only the two low bits, so the flags do not collide: checked, pushed and
        // focused gives 1 + 4 + 8 = 13.
        case BM_GETSTATE: return b->check | (b->pushed ? BST_PUSHED : 0) | (b->focused ? BST_FOCUS : 0);
        // Changes the look only; tracking stays as it is, so this alone leads to no click.
        case BM_SETSTATE: SetPushed(hwnd, *b, wParam != 0); return 0;
        case BM_SETSTYLE:
            // Swaps just the kind: 0x21 with wParam 0 becomes 0x20, keeping BS_LEFTTEXT.
            SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>((StyleOf(hwnd) & ~0x0FUL) | (wParam & 0x0F)));
            if (LOWORD(static_cast<std::uintptr_t>(lParam))) Redraw(hwnd);
            return 0;
        case BM_CLICK:
            // Goes straight to Click, with no pressed look, focus or capture. b must not be used
            // afterwards.
            if (IsWindowEnabled(hwnd) && Kind(hwnd) != BS_GROUPBOX) Click(hwnd);
            return 0;
        default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

}  // namespace

// The one way in from outside; the rest of the control sits in the unnamed namespace.
WindowProc ButtonProc() {
    return ButtonWindowProc;
}

}  // namespace platform::controls
