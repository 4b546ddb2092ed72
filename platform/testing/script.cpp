// The driver's queue of commands, run one at a time whenever the program waits with nothing to do.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "platform/backend/backend.h"
#include "platform/dialog.h"
#include "platform/internal/event_loop.h"
#include "platform/testing/commands.h"
#include "platform/testing/driver.h"
#include "platform/window.h"

namespace platform::driver {
namespace {

using Clock = std::chrono::steady_clock;

struct PendingWait {
    WaitCondition condition;
    Clock::time_point deadline;
};

struct Script {
    bool attached = false;
    std::deque<std::string> lines;
    std::optional<PendingWait> wait;
    bool running = false;
};

Script& TheScript() {
    static Script script;
    return script;
}

// Waits poll their condition this often (real time).
constexpr int kWaitPollMs = 20;

[[noreturn]] void Fail(const std::string& message) {
    std::fprintf(stderr, "driver: %s\n", message.c_str());
    std::fflush(stderr);
    _exit(3);
}

std::string FormatSeconds(double seconds) {
    std::ostringstream out;
    out << seconds;
    return out.str();
}

void StartWait(const Command& c) {
    WaitCondition condition = ParseWait(c);
    if (WaitMet(condition)) return;
    auto limit =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(condition.seconds));
    TheScript().wait = PendingWait{condition, Clock::now() + limit};
}

void RunLine(const std::string& line) {
    Command c = ParseCommand(line);
    if (IsWait(c)) {
        StartWait(c);
        return;
    }
    std::string failure = RunAction(c);
    if (!failure.empty()) Fail(line + ": " + failure);
}

// The loop's idle hook: runs the script's next step (see loop::IdleHook for the result).
int Step() {
    Script& script = TheScript();
    if (script.wait) {
        const PendingWait& w = *script.wait;
        if (WaitMet(w.condition)) {
            script.wait.reset();
            return 0;
        }
        if (Clock::now() >= w.deadline)
            Fail(w.condition.kind + " '" + w.condition.text + "' timed out after " +
                 FormatSeconds(w.condition.seconds) + " s");
        // A frame is presented by the wait this step returns to: looked for again as soon as it is.
        if (w.condition.kind == "wait-presented") {
            int untilFrame = backend::Current().MsUntilFrame();
            if (untilFrame >= 0) return std::max(1, untilFrame);
        }
        return kWaitPollMs;
    }
    // A command that sends messages may reach a wait of the program's own: no command runs inside another.
    if (script.lines.empty() || script.running) return -1;
    std::string line = std::move(script.lines.front());
    script.lines.pop_front();
    script.running = true;
    RunLine(line);
    script.running = false;
    return 0;
}

}  // namespace

void Attach() {
    Script& script = TheScript();
    if (script.attached) return;
    script.attached = true;
    loop::UseVirtualClock();
    loop::RegisterIdleHook(&Step);
}

void Queue(std::string_view lines) {
    std::size_t start = 0;
    while (start <= lines.size()) {
        std::size_t end = lines.find('\n', start);
        std::string_view line =
            lines.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        Command c = ParseCommand(line);
        if (!c.verb.empty() && c.verb[0] != '#') TheScript().lines.emplace_back(line);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
}

bool AttachScript(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    Attach();
    Queue(text.str());
    return true;
}

bool Busy() {
    const Script& script = TheScript();
    return script.wait.has_value() || !script.lines.empty();
}

std::string Run(std::string_view command) {
    return RunAction(ParseCommand(command));
}

void Pump() {
    MSG msg;
    for (;;) {
        // Peeking gives queued commands their turn too, also those that leave nothing to do.
        if (!PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
            if (!Busy()) return;
            continue;
        }
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

}  // namespace platform::driver
