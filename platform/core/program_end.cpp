// The program's end when it is asked for from outside (a termination signal) or the display is
// lost: every top-level window is closed as the user would close it, and nothing is left waiting.
#include <errno.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <vector>

#include "platform/core/window_store.h"
#include "platform/internal/event_loop.h"
#include "platform/window.h"

namespace platform::loop {
namespace {

// A window that does not go on WM_CLOSE (a dialog whose Cancel is grey) is destroyed this long
// after it was asked: the program must end within a second or two.
constexpr std::chrono::milliseconds kCloseGrace{1000};

using Clock = std::chrono::steady_clock;

struct Ending {
    bool requested = false;
    bool displayLost = false;
    std::map<HWND, Clock::time_point> asked;  // top-level windows sent WM_CLOSE: when they must be gone
};

Ending& State() {
    static Ending ending;
    return ending;
}

}  // namespace

void RequestEnd() {
    State().requested = true;
}

void EndForLostDisplay() {
    Ending& ending = State();
    if (ending.displayLost) return;
    ending.displayLost = true;
    std::fprintf(stderr, "%s: the connection to the display was lost\n", program_invocation_short_name);
    RequestEnd();
}

bool EndRequested() {
    return State().requested;
}

bool DisplayLost() {
    return State().displayLost;
}

int ServeEnd() {
    Ending& ending = State();
    if (!ending.requested) return -1;
    Clock::time_point now = Clock::now();
    std::vector<HWND> tops = platform::wm::TopLevels();
    bool wereAsked = !ending.asked.empty();
    std::erase_if(ending.asked, [&tops](const auto& entry) {
        return std::find(tops.begin(), tops.end(), entry.first) == tops.end();
    });
    // A signal closes the windows there are; once they are gone, a program that goes on (to
    // report something, say) may show windows again. Without a display nothing can be shown.
    if (wereAsked && ending.asked.empty() && !ending.displayLost) {
        ending.requested = false;
        return -1;
    }
    int untilDestroy = -1;
    bool posted = false;
    for (HWND hwnd : tops) {
        auto [entry, added] = ending.asked.emplace(hwnd, now + kCloseGrace);
        if (added) {
            posted = PostMessage(hwnd, WM_CLOSE, 0, 0) || posted;
        } else if (now >= entry->second) {
            // Its owned windows go with it; its own WM_DESTROY does what the program does at the end.
            if (IsWindow(hwnd)) DestroyWindow(hwnd);
            continue;
        }
        int left =
            static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(entry->second - now).count());
        if (untilDestroy < 0 || left < untilDestroy) untilDestroy = left;
    }
    // What was posted is to be taken before any wait.
    return posted ? 0 : untilDestroy;
}

}  // namespace platform::loop
