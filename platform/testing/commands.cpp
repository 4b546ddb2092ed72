// The driver's commands, shared by scripts and C++ tests.
#include "platform/testing/commands.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/controls.h"
#include "platform/internal/event_loop.h"
#include "platform/internal/input.h"
#include "platform/menu.h"
#include "platform/snapshot.h"
#include "platform/strings.h"
#include "platform/testing/driver.h"
#include "platform/testing/key_names.h"
#include "platform/window.h"
#include "platform/winsock.h"

namespace platform::driver {
namespace {

using backend::InputEvent;

HWND TopLevelOf(HWND hwnd) {
    while (hwnd && (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD)) hwnd = GetParent(hwnd);
    return hwnd;
}

std::string Click(const std::string& arg) {
    int id = std::atoi(arg.c_str());
    HWND control = FindControl(id);
    if (!control) return "no control with that id in the active window";
    HWND top = TopLevelOf(control);
    RECT r, frame;
    GetWindowRect(control, &r);
    GetWindowRect(top, &frame);
    InputEvent e;
    e.window = top;
    e.x = (r.left + r.right) / 2 - frame.left;
    e.y = (r.top + r.bottom) / 2 - frame.top;
    e.button = 1;
    e.kind = InputEvent::Kind::MouseMove;
    wm::QueueInput(e);
    e.kind = InputEvent::Kind::MouseDown;
    wm::QueueInput(e);
    e.kind = InputEvent::Kind::MouseUp;
    wm::QueueInput(e);
    return "";
}

HWND WindowWithMenu() {
    HWND active = ActiveTopLevel();
    if (active && GetMenu(active)) return active;
    HWND main = MainWindow();
    return main && GetMenu(main) ? main : 0;
}

// The position of the drop-down that holds the command, -1 when none does.
int PopupHolding(HMENU bar, UINT id) {
    int count = GetMenuItemCount(bar);
    for (int i = 0; i < count; ++i) {
        HMENU popup = GetSubMenu(bar, i);
        if (popup && GetMenuState(popup, id, MF_BYCOMMAND) != static_cast<UINT>(-1)) return i;
    }
    return -1;
}

std::string ChooseMenu(const std::string& arg) {
    UINT id = static_cast<UINT>(std::atoi(arg.c_str()));
    HWND hwnd = WindowWithMenu();
    if (!hwnd) return "no window with a menu";
    HMENU bar = GetMenu(hwnd);
    if (GetMenuState(bar, id, MF_BYCOMMAND) == static_cast<UINT>(-1)) return "no such menu command";
    // A window that a modal dialog holds takes no input, its menu included.
    if (!IsWindowEnabled(hwnd)) return "";
    SendMessage(hwnd, WM_INITMENU, bar, 0);
    if (int position = PopupHolding(bar, id); position >= 0)
        SendMessage(hwnd, WM_INITMENUPOPUP, GetSubMenu(bar, position),
                    MAKELPARAM(static_cast<WORD>(position), 0));
    if (GetMenuState(bar, id, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED)) return "";
    PostMessage(hwnd, WM_COMMAND, id, 0);
    return "";
}

// A key as the keyboard gives it: the key down and up with the modifier state, and, as a desktop's
// text input does, the character of a key typed without Ctrl or Alt. The window manager makes
// WM_CHAR for the keys that type no text (Enter, Tab, Esc, Ctrl+letter) and WM_SYSCHAR with Alt.
std::string Key(const std::string& arg) {
    KeyStroke key;
    if (!ParseKeyName(arg, &key)) return "unknown key name";
    InputEvent e;
    e.window = ActiveTopLevel();
    e.virtualKey = key.virtualKey;
    e.shift = key.shift;
    e.control = key.control;
    e.alt = key.alt;
    e.kind = InputEvent::Kind::KeyDown;
    wm::QueueInput(e);
    if (key.character >= 0x20 && !key.control && !key.alt) {
        InputEvent text = e;
        text.kind = InputEvent::Kind::Text;
        text.text[0] = key.character;
        wm::QueueInput(text);
    }
    e.kind = InputEvent::Kind::KeyUp;
    wm::QueueInput(e);
    return "";
}

std::string Type(const std::string& arg) {
    HWND focus = GetFocus();
    if (!focus) return "no window has the focus";
    for (char c : arg) PostMessage(focus, WM_CHAR, static_cast<unsigned char>(c), 1);
    return "";
}

std::string Select(const std::string& arg) {
    std::size_t blank = arg.find(' ');
    if (blank == std::string::npos) return "select needs an id and a text";
    int id = std::atoi(arg.substr(0, blank).c_str());
    std::string text = arg.substr(blank + 1);
    HWND combo = FindControl(id);
    if (!combo) return "no control with that id in the active window";
    auto textParam = reinterpret_cast<LPARAM>(text.c_str());
    LRESULT index = SendMessage(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), textParam);
    if (index == CB_ERR) index = SendMessage(combo, CB_FINDSTRING, static_cast<WPARAM>(-1), textParam);
    if (index == CB_ERR) return "no entry with that text";
    SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    HWND parent = GetParent(combo);
    PostMessage(parent, WM_COMMAND, static_cast<WPARAM>(id), MAKELPARAM(combo, CBN_SELCHANGE));
    PostMessage(parent, WM_COMMAND, static_cast<WPARAM>(id), MAKELPARAM(combo, CBN_SELENDOK));
    return "";
}

std::string Advance(const std::string& arg) {
    char* end = nullptr;
    double seconds = std::strtod(arg.c_str(), &end);
    if (end == arg.c_str() || seconds < 0) return "advance needs a number of seconds";
    loop::AdvanceVirtualClock(std::llround(seconds * 1000.0));
    return "";
}

// Written beside its place and renamed into it: a reader that sees the dump sees it whole, and
// the program no longer holds it open.
std::string WriteDump(const std::string& path) {
    std::string partial = path + ".part";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        if (!out) return "cannot write the dump";
        out << Dump();
        out.close();
        if (!out) {
            std::remove(partial.c_str());
            return "cannot write the dump";
        }
    }
    if (std::rename(partial.c_str(), path.c_str()) != 0) {
        std::remove(partial.c_str());
        return "cannot write the dump";
    }
    return "";
}

std::string Snapshot(const std::string& arg) {
    std::size_t blank = arg.find(' ');
    std::string path = arg.substr(0, blank);
    HWND hwnd = blank == std::string::npos ? ActiveTopLevel() : FindTopLevel(arg.substr(blank + 1));
    if (!hwnd) return "no such window";
    return platform::SnapshotWindow(hwnd, path.c_str()) ? "" : "cannot write the snapshot";
}

BOOL CloseWindow(HWND hwnd, LPARAM) {
    PostMessage(hwnd, WM_CLOSE, 0, 0);
    return TRUE;
}

// As the system menu's Minimize does.
std::string Minimize() {
    HWND main = MainWindow();
    if (!main) return "no main window";
    SendMessage(main, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    return "";
}

// The program ends the way closing it does.
std::string Quit() {
    EnumWindows(CloseWindow, 0);
    return "";
}

bool IsNumber(const std::string& word) {
    if (word.empty()) return false;
    char* end = nullptr;
    std::strtod(word.c_str(), &end);
    return *end == '\0';
}

}  // namespace

Command ParseCommand(std::string_view line) {
    Command c;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos) return c;
    line = line.substr(start);
    std::size_t blank = line.find(' ');
    c.verb = std::string(line.substr(0, blank));
    if (blank == std::string_view::npos) return c;
    std::string_view rest = line.substr(blank + 1);
    // What `type` types is everything after the one blank that follows the verb, blanks included.
    if (c.verb != "type") {
        std::size_t first = rest.find_first_not_of(" \t");
        std::size_t last = rest.find_last_not_of(" \t");
        rest = first == std::string_view::npos ? std::string_view{} : rest.substr(first, last - first + 1);
    }
    c.argument = std::string(rest);
    return c;
}

WaitCondition ParseWait(const Command& c) {
    WaitCondition w;
    w.kind = c.verb;
    w.text = c.argument;
    // Waits without a text: the one word is the time limit.
    if (c.verb == "wait-idle" || c.verb == "wait-restored" || c.verb == "wait-presented") {
        w.text.clear();
        if (IsNumber(c.argument)) w.seconds = std::strtod(c.argument.c_str(), nullptr);
        return w;
    }
    std::size_t blank = c.argument.rfind(' ');
    if (blank != std::string::npos && IsNumber(c.argument.substr(blank + 1))) {
        w.seconds = std::strtod(c.argument.c_str() + blank + 1, nullptr);
        w.text = c.argument.substr(0, blank);
    }
    return w;
}

bool IsWait(const Command& c) {
    return c.verb == "wait-window" || c.verb == "wait-title" || c.verb == "wait-closed" ||
           c.verb == "wait-idle" || c.verb == "wait-restored" || c.verb == "wait-presented";
}

bool WaitMet(const WaitCondition& w) {
    if (w.kind == "wait-window") {
        HWND active = GetActiveWindow();
        return active && IsWindowVisible(active) && TextOf(active) == w.text;
    }
    // Script steps also run inside a blocking call's wait (so that a Cancel can be pressed):
    // this is how a script knows that the lookup, connect or send has ended.
    if (w.kind == "wait-idle") return !WSAIsBlocking();
    if (w.kind == "wait-restored") {
        HWND main = MainWindow();
        return main && !IsIconic(main);
    }
    // Steps run when the program has nothing left to paint: what it drew was handed to the backend.
    if (w.kind == "wait-presented") {
        HWND main = MainWindow();
        return main && IsWindowVisible(main) && backend::Current().Presented();
    }
    if (w.kind == "wait-title") {
        HWND main = MainWindow();
        return main && TextOf(main) == w.text;
    }
    return !FindTopLevel(w.text);
}

std::string RunAction(const Command& c) {
    if (c.verb == "click") return Click(c.argument);
    if (c.verb == "menu") return ChooseMenu(c.argument);
    if (c.verb == "key") return Key(c.argument);
    if (c.verb == "type") return Type(c.argument);
    if (c.verb == "select") return Select(c.argument);
    if (c.verb == "advance") return Advance(c.argument);
    if (c.verb == "dump") return WriteDump(c.argument);
    if (c.verb == "snapshot") return Snapshot(c.argument);
    if (c.verb == "minimize") return Minimize();
    if (c.verb == "quit") return Quit();
    if (IsWait(c)) return WaitMet(ParseWait(c)) ? "" : "condition not met";
    return "unknown command";
}

}  // namespace platform::driver
