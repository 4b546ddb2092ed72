// MessageBox: a modal window with an icon, the wrapped text and a row of buttons. The headless
// backend also prints each one on standard error and, without the test driver, answers it with
// its default button at once.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/dialog/dialog_state.h"
#include "platform/dialog/message_box_icon.h"
#include "platform/gdi.h"
#include "platform/program.h"

namespace {

// The text points to a string literal, so copies of a Button need no cleanup.
struct Button {
    int id;
    const char* text;
};

// The low four bits of the type choose the set, in display order. An unknown value gives a lone
// OK, so the list is never empty and callers may index it with DefaultIndex.
std::vector<Button> ButtonsOf(UINT type) {
    switch (type & 0x0F) {
        case MB_OKCANCEL: return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
        case MB_ABORTRETRYIGNORE: return {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}};
        case MB_YESNOCANCEL: return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
        case MB_YESNO: return {{IDYES, "&Yes"}, {IDNO, "&No"}};
        case MB_RETRYCANCEL: return {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}};
        default: return {{IDOK, "OK"}};
    }
}

// Bits 8 to 11 hold the zero-based default button: MB_DEFBUTTON2 is 0x100 and gives 1. An index
// past the last button falls back to the first, as with MB_DEFBUTTON2 on a box that has only OK.
std::size_t DefaultIndex(UINT type, std::size_t count) {
    std::size_t index = (type >> 8) & 0x0F;
    return index < count ? index : 0;
}

// The names become the icon control's window text, which PaintIcon compares, so both places must
// use the same spelling. Null means no icon and no room kept for one.
const char* IconName(UINT type) {
    switch (type & 0xF0) {
        case MB_ICONSTOP: return "stop";
        case MB_ICONQUESTION: return "question";
        case MB_ICONEXCLAMATION: return "exclamation";
        case MB_ICONINFORMATION: return "information";
        default: return nullptr;
    }
}

void PrintLine(const char* caption, const char* text) {
    std::string line = caption;
    line += ": ";
    for (const char* p = text; *p; ++p) {
        // The CR of a CR LF pair is dropped and its LF is written as a visible \n, so each pair
        // shows once. A lone CR or LF is shown the same way, which keeps the message on one output
        // line.
        if (*p == '\r' && p[1] == '\n') continue;
        if (*p == '\n' || *p == '\r')
            line += "\\n";
        else
            line += *p;
    }
    line += '\n';
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}

// Splits the text at its line breaks and wraps each line at blanks to maxWidth pixels.
std::vector<std::string> WrapText(HDC hdc, const char* text, int maxWidth) {
    std::vector<std::string> lines;
    auto width = [hdc](const std::string& s) {
        SIZE size;
        GetTextExtentPoint(hdc, s.c_str(), static_cast<int>(s.size()), &size);
        return size.cx;
    };
    std::string_view all = text;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = all.find('\n', start);
        std::string_view paragraph =
            all.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // The split is at LF only, so the CR of a CR LF pair is still at the end of the piece and
        // has to go before measuring.
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
        std::string line;
        std::size_t pos = 0;
        // The test includes the end position so that an empty paragraph still runs once and a
        // blank at the very end yields an empty last word.
        while (pos <= paragraph.size()) {
            std::size_t blank = paragraph.find(' ', pos);
            std::string word(paragraph.substr(
                pos, blank == std::string_view::npos ? std::string_view::npos : blank - pos));
            std::string candidate = line.empty() ? word : line + " " + word;
            // A word is moved to a new line only when the current one already has text, so a
            // single word wider than maxWidth stands alone and is not broken.
            if (!line.empty() && width(candidate) > maxWidth) {
                lines.push_back(line);
                line = word;
            } else {
                line = candidate;
            }
            if (blank == std::string_view::npos) break;
            pos = blank + 1;
        }
        // Pushed even when empty, which keeps blank lines: "a\n\nb" gives three lines, and an
        // empty text gives one.
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

// Lives on MessageBox's stack for the whole modal run; the box's window keeps only a pointer to
// it.
struct BoxRun {
    UINT type;
    std::vector<Button> buttons;
    HWND owner;
};

bool HasButton(const BoxRun& run, int id) {
    for (const Button& b : run.buttons)
        if (b.id == id) return true;
    return false;
}

// Centres over the owner, or on the screen when the owner is missing, destroyed or minimised. A
// box larger than its area would start at a negative position, so both coordinates are held at 0
// or above.
void CentreBox(HWND box, HWND owner) {
    RECT r, area;
    GetWindowRect(box, &r);
    if (owner && IsWindow(owner) && !IsIconic(owner)) {
        GetWindowRect(owner, &area);
    } else {
        SetRect(&area, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    }
    int w = r.right - r.left, h = r.bottom - r.top;
    int x = area.left + (area.right - area.left - w) / 2;
    int y = area.top + (area.bottom - area.top - h) / 2;
    MoveWindow(box, x < 0 ? 0 : x, y < 0 ? 0 : y, w, h, FALSE);
}

BOOL MessageBoxProc(HWND box, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Null until WM_INITDIALOG has stored the pointer, which is why WM_COMMAND tests it.
    auto* run = reinterpret_cast<BoxRun*>(GetWindowLongPtr(box, GWL_USERDATA));
    switch (msg) {
        case WM_INITDIALOG: {
            run = reinterpret_cast<BoxRun*>(lParam);
            SetWindowLongPtr(box, GWL_USERDATA, lParam);
            CentreBox(box, run->owner);
            int id = run->buttons[DefaultIndex(run->type, run->buttons.size())].id;
            platform::dialogs::SetDialogFocus(box, GetDlgItem(box, id));
            // FALSE keeps the focus on the default button; TRUE would make the dialog manager move
            // it to the first tab stop.
            return FALSE;
        }
        case WM_COMMAND: {
            if (!run) return FALSE;
            int id = LOWORD(wParam);
            // Only ids of buttons in the box end it. Closing a Yes/No box sends IDCANCEL, which
            // matches no button there, so the box stays open.
            if (HasButton(*run, id))
                EndDialog(box, id);
            else if (id == IDCANCEL && run->buttons.size() == 1)
                EndDialog(box, IDOK);  // Esc and Close answer a box whose only button is OK
            return TRUE;
        }
        default: return FALSE;
    }
}

// Pixels to dialog units of the system font (8 × 16 base units: 2 pixels a unit both ways).
short Units(int pixels) {
    // Rounds up so that nothing is cut off: 33 pixels become 17 units, which the dialog turns back
    // into 34 pixels.
    return static_cast<short>((pixels + 1) / 2);
}

// The template's static texts point into lines, which must outlive the box.
DialogTemplate BuildTemplate(const char* caption, const char* text, const BoxRun& run,
                             std::vector<std::string>& lines) {
    // Measured in the system font because the template names no font, and CreateItems then gives
    // that same stock font to the controls.
    HDC screen = GetDC(0);
    HGDIOBJ oldFont = SelectObject(screen, GetStockObject(SYSTEM_FONT));
    TEXTMETRIC tm;
    GetTextMetrics(screen, &tm);
    int lineHeight = tm.tmHeight > 0 ? tm.tmHeight : 16;
    lines = WrapText(screen, text, 400);
    int textWidth = 0;
    for (const std::string& line : lines) {
        SIZE size;
        GetTextExtentPoint(screen, line.c_str(), static_cast<int>(line.size()), &size);
        if (size.cx > textWidth) textWidth = size.cx;
    }
    SelectObject(screen, oldFont);
    ReleaseDC(0, screen);

    const char* icon = IconName(run.type);
    constexpr int margin = 16, iconSize = 32, buttonW = 80, buttonH = 26, gap = 12;
    int textLeft = icon ? margin + iconSize + margin : margin;
    int textHeight = lineHeight * static_cast<int>(lines.size());
    // Text shorter than the icon is centred beside it: one line of 16 pixels starts at 16 + (32 -
    // 16) / 2 = 24. Its bottom would be 40, so the next step extends the content to the icon's
    // bottom at 48.
    int textTop = margin + (icon && textHeight < iconSize ? (iconSize - textHeight) / 2 : 0);
    int contentBottom = textTop + textHeight;
    if (icon && margin + iconSize > contentBottom) contentBottom = margin + iconSize;
    int count = static_cast<int>(run.buttons.size());
    // Three buttons take 3 * 80 + 2 * 12 = 264 pixels, so with both margins the client area is at
    // least 296 wide, however short the text.
    int rowWidth = count * buttonW + (count - 1) * gap;
    int clientWidth = textLeft + textWidth + margin;
    if (rowWidth + 2 * margin > clientWidth) clientWidth = rowWidth + 2 * margin;
    int buttonTop = contentBottom + margin;
    int clientHeight = buttonTop + buttonH + gap;

    // The position is left at 0, 0 because CentreBox moves the box during WM_INITDIALOG.
    DialogTemplate t{WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                     0,
                     0,
                     Units(clientWidth),
                     Units(clientHeight),
                     caption,
                     nullptr,
                     0,
                     {}};
    if (icon)
        t.items.push_back({platform::dialogs::MessageBoxIconClass(), icon, -1, 0, Units(margin),
                           Units(margin), Units(iconSize), Units(iconSize)});
    // One static control per wrapped line. SS_NOPREFIX shows an ampersand in the message as it is
    // and does not take it for a shortcut mark.
    for (std::size_t i = 0; i < lines.size(); ++i)
        t.items.push_back({"STATIC", lines[i].c_str(), -1, SS_LEFTNOWORDWRAP | SS_NOPREFIX, Units(textLeft),
                           Units(textTop + lineHeight * static_cast<int>(i)), Units(textWidth + 2),
                           Units(lineHeight)});
    int x = (clientWidth - rowWidth) / 2;
    std::size_t defaultIndex = DefaultIndex(run.type, run.buttons.size());
    // Only the first button starts a group, so the arrow keys move among the buttons, while
    // WS_TABSTOP lets Tab reach each one.
    for (std::size_t i = 0; i < run.buttons.size(); ++i) {
        DWORD style =
            (i == defaultIndex ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP | (i == 0 ? WS_GROUP : 0);
        t.items.push_back({"BUTTON", run.buttons[i].text, run.buttons[i].id, style,
                           Units(x + static_cast<int>(i) * (buttonW + gap)), Units(buttonTop), Units(buttonW),
                           Units(buttonH)});
    }
    return t;
}

// Windows that are already disabled are left out, so that undoing the hold does not enable them by
// mistake. TRUE keeps the enumeration going.
BOOL CollectEnabled(HWND hwnd, LPARAM lParam) {
    if (IsWindowEnabled(hwnd)) reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(hwnd);
    return TRUE;
}

}  // namespace

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    if (!caption) caption = "Error";
    if (!text) text = "";
    BoxRun run{type, ButtonsOf(type), owner};
    int defaultId = run.buttons[DefaultIndex(type, run.buttons.size())].id;

    bool headless = std::string_view(platform::backend::Current().Name()) == "headless";
    if (headless) {
        PrintLine(caption, text);
        // With nobody to answer, the default button's id is returned and no window is created.
        if (!platform::CanAskUser()) return defaultId;
    }

    // A task-modal box (or one without an owner) holds every window of the task.
    std::vector<HWND> held;
    HWND previouslyActive = GetActiveWindow();
    bool taskModal = !owner || (type & (MB_TASKMODAL | MB_SYSTEMMODAL));
    if (taskModal) {
        // Runs before the box is created, so the box itself is not among the windows being
        // disabled.
        EnumWindows(CollectEnabled, reinterpret_cast<LPARAM>(&held));
        for (HWND hwnd : held) EnableWindow(hwnd, FALSE);
    }
    // Declared here because the template holds pointers into these strings; they must stay
    // unchanged until the box has closed.
    std::vector<std::string> lines;
    DialogTemplate tmpl = BuildTemplate(caption, text, run, lines);
    int result = DialogBoxIndirectParam(0, &tmpl, owner, MessageBoxProc, reinterpret_cast<LPARAM>(&run));
    // A held window may have been destroyed while the box ran. Enabling comes before the
    // activation below, so the earlier active window can take input again when it is activated.
    for (HWND hwnd : held)
        if (IsWindow(hwnd)) EnableWindow(hwnd, TRUE);
    if (taskModal && previouslyActive && IsWindow(previouslyActive)) SetActiveWindow(previouslyActive);
    // A negative result from the dialog call becomes 0, which is no button's id.
    return result < 0 ? 0 : result;
}
