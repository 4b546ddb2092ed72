// The driver's JSON picture of every window.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/menu.h"
#include "platform/strings.h"
#include "platform/testing/driver.h"
#include "platform/window.h"

namespace platform::driver {
namespace {

std::string Quoted(std::string_view text) {
    std::string out = "\"";
    std::size_t pos = 0;
    while (pos < text.size()) {
        char32_t code = platform::DecodeCharacter(text, &pos);
        char c = static_cast<char>(code);
        if (code >= 0x10000) {
            // JSON writes characters past the first plane as a surrogate pair.
            char32_t v = code - 0x10000;
            out += platform::Format("\\u%04x\\u%04x", static_cast<unsigned>(0xD800 + (v >> 10)),
                                    static_cast<unsigned>(0xDC00 + (v & 0x3FF)));
            continue;
        }
        if (code >= 0x80) {
            out += platform::Format("\\u%04x", static_cast<unsigned>(code));  // UTF-8, else Latin-1
            continue;
        }
        // Only codes below 0x80 get here, so the narrowing to char above lost nothing.
        unsigned char u = static_cast<unsigned char>(c);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (u < 0x20)
                    out += platform::Format("\\u%04x", u);
                else
                    out += c;
        }
    }
    return out + "\"";
}

std::string ClassOf(HWND hwnd) {
    char name[64];
    GetClassName(hwnd, name, sizeof name);
    return name;
}

// Describes a menu as a JSON array, calling itself for each submenu. Items are addressed by
// position, since separators and popups have no command id to look them up by.
std::string MenuJson(HMENU menu) {
    std::string out = "[";
    int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        if (i) out += ",";
        UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
        char text[256];
        GetMenuString(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        if (state & MF_SEPARATOR) {
            out += "{\"separator\":true}";
            continue;
        }
        out += "{\"text\":" + Quoted(text);
        // A popup gets its nested items in place of id, grayed and checked, so a grayed popup
        // can't be told from an enabled one in the output.
        if (state & MF_POPUP) {
            out += ",\"items\":" + MenuJson(GetSubMenu(menu, i)) + "}";
            continue;
        }
        // Grayed and disabled are reported as one state: either flag sets "grayed".
        out += platform::Format(",\"id\":%u,\"grayed\":%s,\"checked\":%s}", GetMenuItemID(menu, i),
                                (state & (MF_GRAYED | MF_DISABLED)) ? "true" : "false",
                                (state & MF_CHECKED) ? "true" : "false");
    }
    return out + "]";
}

// Returns a fragment, not a whole object: it starts with a comma because WindowJson appends it to
// an object that is still open.
std::string ComboJson(HWND combo) {
    std::string out = ",\"entries\":[";
    LRESULT count = SendMessage(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        LRESULT length = SendMessage(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0);
        // One byte is added for the terminator. A negative length, the error result, counts as 0,
        // so the buffer still holds an empty string.
        std::string text(static_cast<std::size_t>(length > 0 ? length : 0) + 1, '\0');
        SendMessage(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
        // Cuts the buffer at its first NUL, so neither the terminator nor unused bytes reach the
        // JSON.
        text.resize(std::char_traits<char>::length(text.c_str()));
        if (i) out += ",";
        out += Quoted(text);
    }
    out += platform::Format("],\"selection\":%d", static_cast<int>(SendMessage(combo, CB_GETCURSEL, 0, 0)));
    return out;
}

// The first Format leaves the object open; the parts for combo boxes, edits and non-child windows
// append their fields, and the return closes it.
std::string WindowJson(HWND hwnd, HWND parent) {
    RECT r;
    GetWindowRect(hwnd, &r);
    std::string cls = ClassOf(hwnd);
    // Only buttons are sent BM_GETCHECK; other classes report false. Class names are compared
    // without regard to case.
    bool isButton = lstrcmpi(cls.c_str(), "BUTTON") == 0;
    // The temporary strings from Quoted live until the end of this statement, so their c_str()
    // pointers hold while Format reads them. The cast to short makes a control id of 65535 print
    // as -1; windows that are not children print 0.
    std::string out = platform::Format(
        "{\"handle\":%u,\"parent\":%u,\"class\":%s,\"id\":%d,\"text\":%s,\"rect\":[%d,%d,%d,%d],"
        "\"visible\":%s,\"enabled\":%s,\"checked\":%s,\"focused\":%s",
        hwnd, parent, Quoted(cls).c_str(),
        (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD) ? static_cast<short>(GetDlgCtrlID(hwnd)) : 0,
        Quoted(TextOf(hwnd)).c_str(), r.left, r.top, r.right, r.bottom,
        IsWindowVisible(hwnd) ? "true" : "false", IsWindowEnabled(hwnd) ? "true" : "false",
        isButton && SendMessage(hwnd, BM_GETCHECK, 0, 0) ? "true" : "false",
        GetFocus() == hwnd ? "true" : "false");
    if (lstrcmpi(cls.c_str(), "COMBOBOX") == 0) out += ComboJson(hwnd);
    if (lstrcmpi(cls.c_str(), "EDIT") == 0) {
        // The result packs the start of the selection in the low word and its end in the high
        // word: 0x00050002 prints as [2,5].
        LRESULT sel = SendMessage(hwnd, EM_GETSEL, 0, 0);
        out += platform::Format(",\"editSelection\":[%u,%u]", LOWORD(sel), HIWORD(sel));
    }
    // A child's menu slot holds its control id, so only other windows are asked for a menu.
    if (!(GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD)) {
        out += IsIconic(hwnd) ? ",\"iconic\":true" : ",\"iconic\":false";
        if (HMENU menu = GetMenu(hwnd)) out += ",\"menu\":" + MenuJson(menu);
    }
    return out + "}";
}

// lParam carries the address of the caller's vector, which must outlive the enumeration. Returning
// TRUE keeps the enumeration going.
BOOL CollectWindow(HWND hwnd, LPARAM lParam) {
    reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(hwnd);
    return TRUE;
}

// Recognises the cursor by comparing handles, which relies on LoadCursor giving the same handle
// for a system cursor each time. Any other cursor, or none, is reported as "arrow".
const char* CursorName() {
    HCURSOR cursor = GetCursor();
    if (cursor && cursor == LoadCursor(0, IDC_WAIT)) return "wait";
    if (cursor && cursor == LoadCursor(0, IDC_IBEAM)) return "ibeam";
    return "arrow";
}

}  // namespace

std::string Dump() {
    std::vector<HWND> tops;
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&tops));
    std::string out = "{\"windows\":[";
    bool first = true;
    for (HWND top : tops) {
        // Seeded with the top-level window itself, because EnumChildWindows reports only
        // descendants. Each top-level window is thus written just before its own descendants.
        std::vector<HWND> windows{top};
        EnumChildWindows(top, CollectWindow, reinterpret_cast<LPARAM>(&windows));
        for (HWND hwnd : windows) {
            // The flag spans both loops, so commas also separate the last window of one group from
            // the first of the next.
            if (!first) out += ",\n";
            first = false;
            // For a popup GetParent can return the owner, so only real children are asked and the
            // rest get 0.
            HWND parent = (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD) ? GetParent(hwnd) : 0;
            out += WindowJson(hwnd, parent);
        }
    }
    out += platform::Format("],\n\"cursor\":\"%s\",\"active\":%u,\"focus\":%u}\n", CursorName(),
                            GetActiveWindow(), GetFocus());
    return out;
}

}  // namespace platform::driver
