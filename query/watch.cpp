#include "query/watch.h"

#include <array>

#include "platform/dialog.h"
#include "platform/strings.h"
#include "platform/window.h"
#include "platform/winsock.h"
#include "query/finger_query.h"
#include "shell/app_state.h"
#include "shell/output_pane.h"

void StartWatchTimer() {
    SetTimer(app.hMainWindow, NOTIFY_TIMER_ID, 60000, nullptr);
    app.watchTimerStarted = 1;
}

void OnWatchTimer() {
    app.notifyElapsed = static_cast<short>(app.notifyElapsed + 1);
    short minutes = app.notifyMinutes < 1 ? 1 : app.notifyMinutes;
    short r = static_cast<short>(app.notifyElapsed % minutes);
    if (r != 0) {
        std::array<char, 64> title{};
        platform::FormatText(title, "Kestrova - Next notify %d minutes", minutes - r);
        SetWindowText(app.hMainWindow, title.data());
        return;
    }
    // The engine keeps one connection: a tick that falls due while the previous watch query is
    // still resolving, connecting or receiving lets that query finish, and the next due tick
    // asks again.
    if (WSAIsBlocking() || QuerySocketOpen()) return;
    app.busy = 1;
    app.queryKind = 0;
    StartFinger();
}

int CheckLoggedIn() {
    if (!FindInPane(app.queryUser.data())) return 0;
    MessageBeep(0);
    std::array<char, 2 * QUERY_TEXT_SIZE + 32> text{};
    platform::FormatText(text, "%s is logged on at %s", app.queryUser.data(), app.queryHost.data());
    MessageBox(0, text.data(), "Kestrova Notify", MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
    return 1;
}
