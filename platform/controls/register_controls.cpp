// The predefined control classes.
#include "platform/controls.h"

namespace platform::controls {
WindowProc ButtonProc();
WindowProc StaticProc();
WindowProc EditProc();
WindowProc ListBoxProc();
WindowProc ComboBoxProc();
}  // namespace platform::controls

namespace platform {

// Has to run before any window of these classes is created, as creation looks the class up by
// name.
void RegisterControlClasses() {
    struct Class {
        const char* name;
        WindowProc proc;
        LPCSTR cursor;
    };
    const Class classes[] = {
        {"BUTTON", controls::ButtonProc(), IDC_ARROW},     {"STATIC", controls::StaticProc(), IDC_ARROW},
        {"EDIT", controls::EditProc(), IDC_IBEAM},         {"LISTBOX", controls::ListBoxProc(), IDC_ARROW},
        {"COMBOBOX", controls::ComboBoxProc(), IDC_ARROW},
    };
    for (const Class& c : classes) {
        WNDCLASS wc;
        // Windows sends double-click messages only to classes with this style; the list box needs
        // them for LBN_DBLCLK.
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = c.proc;
        // Instance 0 selects the system's predefined cursors.
        wc.hCursor = LoadCursor(0, c.cursor);
        wc.lpszClassName = c.name;
        RegisterClass(&wc);
    }
}

}  // namespace platform
