// The status texts of every stage of a query, read from the status line inside the program:
// the shell runs in this process on the headless backend, driven by calls instead of a script.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>

#include "platform/internal/event_loop.h"
#include "platform/program.h"
#include "platform/strings.h"
#include "platform/window.h"
#include "query/connection.h"
#include "query/finger_query.h"
#include "resources/kestrova/kestrova_resources.h"
#include "shell/app_state.h"
#include "shell/output_pane.h"
#include "shell/status_line.h"
#include "shell/win_main.h"
#include "tests/support/scripted_server.h"
#include "tests/support/temp_directory.h"

namespace {

using std::chrono::milliseconds;
using testsupport::ConnectionScript;
using testsupport::ScriptedServer;

// The steps of the running test, kept in a global because StagesMain has the fixed signature of a
// program's main function and no parameter to receive them.
std::function<void()> stages;

// Dispatches messages until the condition holds (or five seconds have passed).
bool PumpUntil(const std::function<bool()>& condition) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    MSG msg;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
            // Asked after each message too, so that a status text which the next waiting message
            // would replace is still seen.
            if (condition()) return true;
        }
        platform::loop::WaitForWork(nullptr, 0, 20);
    }
    return true;
}

std::string Status() { return CurrentStatusText(); }

// Sets busy itself before the query starts; the stages then watch it fall back to 0 when the query
// fails, ends or is cancelled.
void Finger(const char* user, const char* host) {
    platform::CopyText(app.queryUser, user);
    platform::CopyText(app.queryHost, host);
    app.busy = 1;
    app.queryKind = QUERY_FINGER;
    StartFinger();
}

int StagesMain(HINSTANCE instance, HINSTANCE previous, LPSTR, int show) {
    // The order matters, and the first step that fails ends the program with 1, so the stages run
    // only with a main window and the test's last expectation reports a failed start.
    if (!StartWinsock() || !RegisterMainClass(instance, previous) || !CreateMainWindow(instance, show)) return 1;
    stages();
    DestroyWindow(app.hMainWindow);
    ShutdownApplication(instance);
    return 0;
}

TEST(StatusTexts, EveryStageOfAQueryShowsItsText) {
    testsupport::TempDirectory dir;
    // One script for each connection, in the order the queries make them: a normal close, a
    // connection held open until it is cancelled, and a reset. The pauses give the test time to
    // see the text for the first part.
    ScriptedServer server({ConnectionScript().ReadLine().Send("12345").Pause(milliseconds(200)).Send("678"),
                           ConnectionScript().ReadLine().Send("partial").HoldWithoutReading(),
                           ConnectionScript().ReadLine().Send("partial").Pause(milliseconds(200)).Reset()});
    // Started and stopped only to learn a port on which nothing listens any more, so that
    // connecting to it is refused.
    ScriptedServer refusing(ConnectionScript().Close());
    std::uint16_t closedPort = refusing.port();
    refusing.stop();
    std::string services = testsupport::WriteServicesFile(dir, server.port(), closedPort);
    setenv("KESTROVA_BACKEND", "headless", 1);
    setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1);
    setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
    setenv("KESTROVA_SERVICES", services.c_str(), 1);

    // Called from StagesMain while RunProgram below is still running, so the locals captured by
    // reference are alive.
    stages = [&] {
        EXPECT_EQ(Status(), "");
        Finger("alice", "");
        EXPECT_EQ(Status(), "No host specified");
        EXPECT_EQ(app.busy, 0);

        Finger("alice", "no-such-host.invalid");
        EXPECT_EQ(Status(), " Authoritive: Host Not Found");
        EXPECT_EQ(app.busy, 0);

        Finger("alice", "127.0.0.1");
        // Expected without dispatching a message: the connection is made before StartFinger
        // returns, while the data arrive through the message loop.
        EXPECT_EQ(Status(), "Connected to 127.0.0.1");
        EXPECT_TRUE(PumpUntil([] { return Status() == "Finger - Received 5 bytes."; }));
        EXPECT_TRUE(PumpUntil([] { return app.busy == 0; }));
        EXPECT_EQ(Status(), "Connection Closed.");
        // Both parts are in the pane: 5 + 3 characters.
        EXPECT_EQ(PaneTextLength(), 8);

        Finger("alice", "127.0.0.1");
        EXPECT_TRUE(PumpUntil([] { return Status() == "Finger - Received 7 bytes."; }));
        // The server still holds this connection open, so only the cancel can end the query.
        CancelQuery();
        EXPECT_EQ(Status(), "Operation Cancelled");
        EXPECT_EQ(app.busy, 0);

        Finger("alice", "127.0.0.1");
        EXPECT_TRUE(PumpUntil([] { return app.busy == 0; }));
        EXPECT_EQ(Status(), " Connection Reset");
        EXPECT_EQ(app.queryKind, QUERY_NONE);

        // WhoIs goes to the closed port.
        app.busy = 1;
        app.queryKind = QUERY_WHOIS;
        SendMessage(app.hMainWindow, WM_COMMAND, 202, 0);
        EXPECT_EQ(ConnectToService("127.0.0.1", "whois", 43, "tcp"), INVALID_SOCKET);
        EXPECT_EQ(Status(), " Connection Refused.");

        std::string longHost(300, 'h');
        // 10 + 300 = 310 characters go in, and the status line keeps the first 255.
        SetStatusText(("Resolving " + longHost).c_str());
        EXPECT_EQ(Status().size(), 255u);
    };
    char name[] = "kestrova";
    char* argv[] = {name, nullptr};
    EXPECT_EQ(platform::RunProgram(1, argv, kKestrovaResources, StagesMain), 0);
}

}  // namespace
