// Starting the setup engine and waiting for its end while the message queue is served.
#include "launcher/briska.h"
#include "platform/files.h"
#include "platform/internal/event_loop.h"

namespace {
// The engine's end is seen by polling its use count: between polls the launcher sleeps in the
// message wait, so a waiting launcher costs no processor time.
constexpr int kPollPauseMs = 50;
// The engine's file may stay busy a moment after its module has ended.
constexpr int kDeleteTries = 100;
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
            platform::loop::WaitForWork(nullptr, 0, kPollPauseMs);
        } else {
            return true;
        }
    }
}

void deleteEngine(LPCSTR path) {
    for (int tries = 1;
         !FileRemove(path) && FileLastError() == FILE_ERROR_ACCESS_DENIED && tries < kDeleteTries; ++tries) {
        platform::loop::WaitForWork(nullptr, 0, kPollPauseMs);
    }
}

void deleteListed(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) FileRemove(path.c_str());
}
