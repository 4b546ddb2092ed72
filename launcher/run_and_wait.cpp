// Starting the setup engine and waiting for its end while the message queue is served.
#include "launcher/briska.h"
#include "platform/files.h"
#include "platform/program.h"
#include "platform/window.h"

namespace {
// The engine's end is seen by polling its use count: between polls the launcher sleeps in the
// message wait, so a waiting launcher costs no processor time.
constexpr int kPollPauseMs = 50;
// An engine asked to end gets this long to remove what it wrote before it is killed.
constexpr int kEndGraceMs = 5000;

void waitForEnd(HINSTANCE engine, int ms) {
    for (int waited = 0; GetModuleUsage(engine) > 0 && (ms < 0 || waited < ms); waited += kPollPauseMs)
        WaitMessageTimeout(kPollPauseMs);
}

EngineEnd endEngine(HINSTANCE engine, int signal) {
    EndModule(engine, FALSE);
    waitForEnd(engine, kEndGraceMs);
    if (GetModuleUsage(engine) > 0) {
        EndModule(engine, TRUE);
        waitForEnd(engine, -1);
    }
    return {EngineEnd::Signalled, signal};
}
}  // namespace

EngineEnd runAndWait(const std::string& program, const std::string& argument) {
    UINT started = WinExecWithArgument(program.c_str(), argument.c_str(), SW_SHOW);
    if (started < 32)
        return {started == WINEXEC_ACCESS_DENIED ? EngineEnd::Denied : EngineEnd::NotStarted, -1};
    HINSTANCE engine = static_cast<HINSTANCE>(started);
    MSG msg;
    for (;;) {
        if (int signal = platform::TerminationSignal()) return endEngine(engine, signal);
        if (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                if (int signal = platform::TerminationSignal()) return endEngine(engine, signal);
                return {EngineEnd::Quit, -1};
            }
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        } else if (GetModuleUsage(engine) > 0) {
            WaitMessageTimeout(kPollPauseMs);
        } else {
            // An engine that ended for a lost display may have heard of it before this launcher.
            platform::ConfirmDisplay();
            return {EngineEnd::Ended, GetModuleExitCode(engine)};
        }
    }
}
