// Starting the setup engine and waiting for its end while the message queue is served.
#include "launcher/briska.h"
#include "platform/files.h"
#include "platform/window.h"

namespace {
// The engine's end is seen by polling its use count: between polls the launcher sleeps in the
// message wait, so a waiting launcher costs no processor time.
constexpr int kPollPauseMs = 50;
}  // namespace

bool runAndWait(LPCSTR commandLine) {
    UINT instance = WinExec(commandLine, SW_SHOW);
    if (instance < 32) return false;
    MSG msg;
    for (;;) {
        if (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) return false;
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        } else if (GetModuleUsage(static_cast<HINSTANCE>(instance)) > 0) {
            WaitMessageTimeout(kPollPauseMs);
        } else {
            return true;
        }
    }
}
