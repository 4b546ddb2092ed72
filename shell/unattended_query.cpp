#include "shell/unattended_query.h"

#include <cstdio>

#include "platform/program.h"
#include "platform/window.h"
#include "shell/app_state.h"
#include "shell/status_line.h"

bool ArmUnattendedEnd() {
    // A signal that closed the window while the query started has ended the run already.
    if (platform::CanAskUser() || !IsWindow(app.hMainWindow)) return false;
    app.exitAfterQuery = 1;
    return true;
}

void EndUnattendedQuery(bool failed, const char* reason) {
    if (!app.exitAfterQuery) return;
    app.exitAfterQuery = 0;
    app.exitStatus = failed ? EXIT_QUERY_FAILED : 0;
    if (failed) {
        // The Winsock error texts begin with a blank.
        const char* text = reason != nullptr ? reason : CurrentStatusText();
        while (*text == ' ') ++text;
        std::fprintf(stderr, "kestrova: %s\n", text);
    }
    PostMessage(app.hMainWindow, WM_CLOSE, 0, 0);
}
