// The install dialog: banner, readme and the target directory.
#include "engine/engine.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/program.h"
#include "platform/resources.h"
#include "platform/strings.h"
#include "resources/engine/engine_resources.h"

namespace {
// BeginPaint and EndPaint run even without a banner, since by the Windows rules the pair is what
// marks the area as painted.
LRESULT OnPaintBanner(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    if (!engine.banner.argb.empty()) {
        DrawImage(dc, &client, engine.banner.argb.data(), engine.banner.width, engine.banner.height);
    }
    EndPaint(hwnd, &ps);
    return 0;
}

LRESULT BANNERWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: return OnPaintBanner(hwnd);
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// Centres the dialog by halving the screen space left over: 400 wide on a 1024 screen starts at
// 312.
BOOL OnInitDialog(HWND dialog) {
    char format[128];
    LoadString(engine.instance, IDS_SETUP_CAPTION, format, sizeof format);
    SetWindowText(dialog, platform::Format(format, engine.script.product.c_str()).c_str());
    SetDlgItemText(dialog, IDC_README, engine.readme.c_str());
    SetDlgItemText(dialog, IDC_TARGET, engine.target.c_str());
    RECT r;
    GetWindowRect(dialog, &r);
    int w = r.right - r.left;
    int h = r.bottom - r.top;
    MoveWindow(dialog, (GetSystemMetrics(SM_CXSCREEN) - w) / 2, (GetSystemMetrics(SM_CYSCREEN) - h) / 2, w, h,
               TRUE);
    return TRUE;
}

// The text must be read before the dialog ends. It is expanded here because the user may have
// typed a "~" path; cancelling skips this and leaves engine.target as it was.
BOOL OnOk(HWND dialog) {
    char target[260];
    GetDlgItemText(dialog, IDC_TARGET, target, sizeof target);
    engine.target = ExpandHome(target, platform::HomeDirectory());
    EndDialog(dialog, IDOK);
    return TRUE;
}

// FALSE leaves a message to the dialog manager's default handling.
BOOL INSTALLDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG: return OnInitDialog(dialog);
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDOK: return OnOk(dialog);
                case IDCANCEL: return EndDialog(dialog, IDCANCEL);
            }
            break;
    }
    return FALSE;
}
}  // namespace

// The banner's class is registered before DialogBox, so that it exists when the dialog's controls
// are created. Only IDOK counts as consent; any other result, cancelling included, gives false.
bool AskForTarget() {
    WNDCLASS wc;
    wc.lpfnWndProc = BANNERWNDPROC;
    wc.hInstance = engine.instance;
    // By Windows convention a system colour stands in for a brush as its index plus one, which
    // keeps index 0 distinct from no brush.
    wc.hbrBackground = static_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = BANNER_CLASS;
    RegisterClass(&wc);
    return DialogBox(engine.instance, "DLGINSTALL", 0, INSTALLDLGPROC) == IDOK;
}
