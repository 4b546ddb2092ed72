// What every control shares: its per-window state, the colours its parent chooses, notifications
// and the 3-D edges. Internal to platform/controls.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/window.h"

namespace platform::controls {

// The state of each window of one control class, made on WM_NCCREATE and gone on WM_NCDESTROY.
template <class State>
class StateTable {
public:
    State* Find(HWND hwnd) {
        auto found = states_.find(hwnd);
        return found == states_.end() ? nullptr : found->second.get();
    }
    State& Create(HWND hwnd) {
        auto& slot = states_[hwnd];
        slot = std::make_unique<State>();
        return *slot;
    }
    void Erase(HWND hwnd) { states_.erase(hwnd); }

private:
    std::map<HWND, std::unique_ptr<State>> states_;
};

// Sets the default colours for that kind of control, then lets the parent choose (WM_CTLCOLOR);
// returns the brush to paint the background with.
HBRUSH ControlColours(HWND control, HDC hdc, UINT kind);

// WM_COMMAND to the parent: the control's id, MAKELPARAM(control, code).
void NotifyParent(HWND control, UINT code);

// The font a control draws with: the one set by WM_SETFONT, else the system font.
HFONT FontOrSystem(HFONT font);
int LineHeightOf(HFONT font);

// WM_PAINT: `paint` draws between BeginPaint and EndPaint, and is skipped when there is no
// surface to draw on (EndPaint still runs: BeginPaint hid the caret).
LRESULT PaintControl(HWND hwnd, void (*paint)(HWND hwnd, HDC hdc));

// 3-D edges one pixel wide: raised (light top-left, dark bottom-right) or sunken.
void DrawEdge3D(HDC hdc, const RECT& r, bool raised);
void FillSolid(HDC hdc, const RECT& r, COLORREF colour);

// A 16-bit index or length argument of an EDIT, LISTBOX or COMBOBOX message: unsigned up to
// 65,534, so a 64,000-byte edit store is reachable; only 0xFFFF is the "-1" form.
int IndexArgument(WPARAM wParam);

// Signed client coordinates of a mouse message.
POINT MousePoint(LPARAM lParam);

// The control's window text (its label).
std::string TextOf(HWND hwnd);

bool HasStyle(HWND hwnd, DWORD bits);
DWORD StyleOf(HWND hwnd);

}  // namespace platform::controls
