// A tiny Win16-style program for the driver's end-to-end test: a main window with a menu and an
// accelerator, an Options dialog with an edit field and a check box, a message box, and a timer
// that counts the minutes in the title.
#include <string>

#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/menu.h"
#include "platform/program.h"
#include "platform/strings.h"

namespace {

constexpr UINT IDM_OPTIONS = 100;
constexpr UINT IDM_EXIT = 105;
constexpr UINT IDM_ABOUT = 900;
constexpr int IDC_NAME = 201;
constexpr int IDC_LOUD = 202;
constexpr int IDC_LEVEL = 203;
constexpr UINT MINUTE_TIMER = 1;

// The order of the controls is also the Tab order. The label stands right before the edit field
// because its mnemonic, Alt+N, passes the focus on to the next control that can take it.
const DialogTemplate kOptionsDialog{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    20,
    20,
    160,
    70,
    "Options",
    nullptr,
    0,
    {
        {"STATIC", "&Name:", -1, SS_LEFT, 6, 8, 30, 8},
        {"EDIT", "", IDC_NAME, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 40, 6, 110, 12},
        {"BUTTON", "&Loud", IDC_LOUD, BS_AUTOCHECKBOX | WS_TABSTOP, 40, 24, 60, 10},
        {"COMBOBOX", "", IDC_LEVEL, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 100, 22, 50, 40},
        {"BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 30, 48, 40, 14},
        {"BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 90, 48, 40, 14},
    }};

// The first accelerator has no FVIRTKEY, so it is matched as a character: 15 is what Ctrl+O types,
// O being the 15th letter. F2 types no character and is matched by its virtual key. It leads to
// the greyed About item, which must not run by key either.
const ResourceModule kResources{
    "DRVSAMPLE",
    {{ResourceName("OPTIONS"), &kOptionsDialog}},
    {{ResourceName("SAMPLEMENU"),
      {
          {"&File",
           0,
           MF_POPUP,
           {{"&Options...\tCtrl+O", IDM_OPTIONS, 0, {}},
            {nullptr, 0, MF_SEPARATOR, {}},
            {"E&xit", IDM_EXIT, 0, {}}}},
          {"&Help", 0, MF_POPUP | MF_HELP, {{"&About", IDM_ABOUT, MF_GRAYED, {}}}},
      }}},
    {{ResourceName("SAMPLEKEYS"), {{0, 15, IDM_OPTIONS}, {FVIRTKEY, VK_F2, IDM_ABOUT}}}},
    {},
    {},
};

// Carries the choices from the dialog procedure to OnOptions and outlives each dialog.
// CB_GETLBTEXT is given no buffer size, so a level and its terminator must fit in 16 bytes;
// "Medium", the longest, takes 7.
struct Options {
    char name[64] = "";
    bool loud = false;
    char level[16] = "Low";
};
Options options;
// Set first thing in WinMain, because OnOptions needs it to find the dialog template.
HINSTANCE instance;

BOOL OPTIONSDLGPROC(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_INITDIALOG:
            SetDlgItemText(dialog, IDC_NAME, options.name);
            for (const char* level : {"Low", "Medium", "High"})
                SendDlgItemMessage(dialog, IDC_LEVEL, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(level));
            // Must follow the loop above, as it searches the entries already added. The -1 makes
            // the search start at the first entry.
            SendDlgItemMessage(dialog, IDC_LEVEL, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                               reinterpret_cast<LPARAM>(options.level));
            return TRUE;
        // In the Win16 packing wParam is the bare control id and the notification code is the high
        // word of lParam, so IDOK and IDCANCEL can be compared with the whole of wParam.
        case WM_COMMAND:
            // The level is taken when the selection changes, as the user picks it.
            if (LOWORD(wParam) == IDC_LEVEL && HIWORD(lParam) == CBN_SELCHANGE) {
                LRESULT index = SendDlgItemMessage(dialog, IDC_LEVEL, CB_GETCURSEL, 0, 0);
                SendDlgItemMessage(dialog, IDC_LEVEL, CB_GETLBTEXT, static_cast<WPARAM>(index),
                                   reinterpret_cast<LPARAM>(options.level));
                return TRUE;
            }
            // The fields are copied out before the dialog ends, since OnOptions reads only
            // `options` once DialogBox returns.
            if (wParam == IDOK) {
                GetDlgItemText(dialog, IDC_NAME, options.name, sizeof options.name);
                options.loud = IsDlgButtonChecked(dialog, IDC_LOUD) != 0;
                EndDialog(dialog, IDOK);
                return TRUE;
            }
            if (wParam == IDCANCEL) {
                EndDialog(dialog, IDCANCEL);
                return TRUE;
            }
            return FALSE;
        default: return FALSE;
    }
}

// Runs the modal dialog, asks for confirmation and reports the outcome in the title. With "hello",
// the box checked, "High" and Yes, the question is "Save hello loudly?" and the title "Sample:
// hello loud High saved". Any result but IDOK leaves the title alone.
void OnOptions(HWND hwnd) {
    if (DialogBox(instance, "OPTIONS", hwnd, OPTIONSDLGPROC) != IDOK) return;
    std::string question = platform::Format("Save %s%s?", options.name, options.loud ? " loudly" : "");
    int answer = MessageBox(hwnd, question.c_str(), "Confirm", MB_YESNO | MB_ICONQUESTION);
    std::string title = platform::Format("Sample: %s %s %s %s", options.name, options.loud ? "loud" : "quiet",
                                         options.level, answer == IDYES ? "saved" : "not saved");
    SetWindowText(hwnd, title.c_str());
}

void OnMinute(HWND hwnd) {
    // Counts timer messages over the life of the program, giving "1 minute" and then "2 minutes".
    static int minutes = 0;
    ++minutes;
    std::string title = platform::Format("Sample: %d minute%s", minutes, minutes == 1 ? "" : "s");
    SetWindowText(hwnd, title.c_str());
}

LRESULT WNDPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_TIMER: OnMinute(hwnd); return 0;
        case WM_COMMAND:
            switch (wParam) {
                case IDM_OPTIONS: OnOptions(hwnd); return 0;
                // Takes the same way out as closing the window: DefWindowProc answers WM_CLOSE by
                // destroying it, WM_DESTROY posts the quit message, and the loop in WinMain ends.
                case IDM_EXIT: SendMessage(hwnd, WM_CLOSE, 0, 0); return 0;
                // Leaves a visible trace in the title if the greyed item is ever carried out.
                case IDM_ABOUT: SetWindowText(hwnd, "About chosen although grey"); return 0;
                default: return DefWindowProc(hwnd, msg, wParam, lParam);
            }
        case WM_DESTROY: PostQuitMessage(0); return 0;
        default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

int WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int showCommand) {
    instance = hInstance;
    WNDCLASS wc;
    wc.lpfnWndProc = WNDPROC;
    wc.hInstance = hInstance;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    // A system colour given as a brush is passed plus one, so that colour 0 differs from no brush.
    wc.hbrBackground = COLOR_WINDOW + 1;
    wc.lpszMenuName = "SAMPLEMENU";
    wc.lpszClassName = "DRVSAMPLE";
    if (!RegisterClass(&wc)) return 1;
    HWND hwnd =
        CreateWindow("DRVSAMPLE", "Sample", WS_OVERLAPPEDWINDOW, 40, 40, 360, 240, 0, 0, hInstance, nullptr);
    if (!hwnd) return 1;
    // Without a callback the timer arrives as WM_TIMER in WNDPROC, once every 60000 ms.
    SetTimer(hwnd, MINUTE_TIMER, 60000, nullptr);
    ShowWindow(hwnd, showCommand);
    UpdateWindow(hwnd);
    HACCEL accelerators = LoadAccelerators(hInstance, "SAMPLEKEYS");
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) {
        // A translated key has already been delivered as WM_COMMAND; dispatching it too would
        // handle the keystroke twice.
        if (TranslateAccelerator(hwnd, accelerators, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    // GetMessage returned 0 for WM_QUIT, whose wParam is the value given to PostQuitMessage.
    return static_cast<int>(msg.wParam);
}

}  // namespace

int main(int argc, char** argv) {
    return platform::RunProgram(argc, argv, kResources, WinMain);
}
