// What a driver script cannot reach: the status line's texts at every stage of a query (Cancel
// while the resolver or a connect waits among them), the clipboard, and placement through
// minimize and maximize.
// The shell runs in this process on the headless backend, driven by calls.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>

#include "main_window/main_window.h"
#include "main_window/win_main.h"
#include "platform/controls.h"
#include "platform/internal/event_loop.h"
#include "platform/memory.h"
#include "platform/program.h"
#include "platform/strings.h"
#include "platform/window.h"
#include "query/connection.h"
#include "query/finger_query.h"
#include "resources/kestrova/kestrova_resources.h"
#include "shell/app_state.h"
#include "shell/output_pane.h"
#include "shell/placement.h"
#include "shell/status_line.h"
#include "shell/window_settings.h"
#include "tests/support/full_listener.h"
#include "tests/support/scripted_server.h"
#include "tests/support/temp_directory.h"

namespace {

using testsupport::ConnectionScript;
using testsupport::ScriptedServer;

// StagesMain has a fixed parameter list with no room for the test's body, so RunInProgram leaves
// the body here for it to call.
std::function<void()> stages;

// Stands in for the program's main function: the same start-up steps, then the test's body in
// place of a message loop. If a step fails, the later ones and the body are skipped, and the 1 it
// returns fails the check in RunInProgram.
int StagesMain(HINSTANCE instance, HINSTANCE previous, LPSTR, int show) {
    if (!StartWinsock() || !RegisterMainClass(instance, previous) || !CreateMainWindow(instance, show))
        return 1;
    stages();
    DestroyWindow(app.hMainWindow);
    ShutdownApplication(instance);
    return 0;
}

// Dispatches messages until the condition holds (or five seconds have passed).
bool PumpUntil(const std::function<bool()>& condition) {
    // The steady clock keeps the time limit unaffected by changes to the system time.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    MSG msg;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
            // The condition is tested after each message, not only when the queue is empty: the
            // next message could replace a status text before anyone had looked at it.
            if (condition()) return true;
        }
        platform::loop::WaitForWork(nullptr, 0, 20);
    }
    return true;
}

std::string Status() {
    return CurrentStatusText();
}

// Filled in by the timer procedure while Finger is still blocked, and checked by the test after
// Finger returns. A timer procedure has no captures, so the text has to live outside the test.
std::string statusWhileResolving;

// Runs inside the blocking look-up, which dispatches messages while it waits. The timer is killed
// first because it would otherwise fire again. The text checked here does not last: once the
// look-up returns, its own failure text replaces it.
void CancelFromTimer(HWND hwnd, UINT, UINT id, DWORD) {
    KillTimer(hwnd, id);
    statusWhileResolving = Status();
    CancelQuery();
    EXPECT_EQ(Status(), "Operation Cancelled");
}

// Runs the stages inside the program's own start-up and shut-down. A program starts once per
// process, so each test here runs in a process of its own (as CTest runs them).
void RunInProgram(const std::function<void()>& body) {
    stages = body;
    // RunProgram gets arguments shaped like those of main: writable characters and a null pointer
    // at the end.
    char name[] = "kestrova";
    char* argv[] = {name, nullptr};
    EXPECT_EQ(platform::RunProgram(1, argv, kKestrovaResources, StagesMain), 0);
}

// Has to run before RunInProgram, so that start-up already finds the headless backend and keeps
// its settings in the test's own directory. The directory object must outlive the program run.
void UsePrivateDirectories(const testsupport::TempDirectory& dir) {
    setenv("KESTROVA_BACKEND", "headless", 1);
    setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1);
    setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
}

// Puts the query's state in place by hand and then starts it, with the byte count back at 0 so
// that the "Received" texts count from this query. Look-up and connect finish before it returns;
// the reply arrives only while messages are pumped.
void Finger(const char* user, const char* host) {
    platform::CopyText(app.queryUser, user);
    platform::CopyText(app.queryHost, host);
    app.bytesReceived = 0;
    app.busy = 1;
    app.queryKind = QUERY_FINGER;
    StartFinger();
}

TEST(StatusTexts, EveryStageOfAQueryShowsItsText) {
    testsupport::TempDirectory dir;
    // One script per connection, taken in the order of the queries below: a reply in two parts,
    // one that stays open for Cancel, and one that ends in a reset.
    ScriptedServer server({ConnectionScript().ReadLine().Send("12345").WaitForRelease().Send("678"),
                           ConnectionScript().ReadLine().Send("partial").HoldWithoutReading(),
                           ConnectionScript().ReadLine().Send("partial").UntilClientHasRead().Reset()});
    ScriptedServer refusing(ConnectionScript().Close());
    // The port is noted while the server still holds it. After the stop nothing listens there, so
    // a connect is refused.
    std::uint16_t closedPort = refusing.port();
    refusing.stop();
    std::string services = testsupport::WriteServicesFile(dir, server.port(), closedPort);
    UsePrivateDirectories(dir);
    setenv("KESTROVA_SERVICES", services.c_str(), 1);
    // The delay holds each look-up long enough for the 100 ms timer near the end of this test to
    // fire in the middle of one.
    setenv("KESTROVA_RESOLVER_DELAY_MS", "500", 1);

    RunInProgram([&] {
        EXPECT_EQ(Status(), "");
        Finger("alice", "");
        // The status is read without pumping, since these failures are complete when Finger
        // returns. Each also has to clear busy, or the program would go on looking occupied.
        EXPECT_EQ(Status(), "No host specified");
        EXPECT_EQ(app.busy, 0);

        Finger("alice", "no-such-host.invalid");
        EXPECT_EQ(Status(), " Authoritive: Host Not Found");
        EXPECT_EQ(app.busy, 0);

        Finger("alice", "127.0.0.1");
        EXPECT_EQ(Status(), "Connected to 127.0.0.1");
        EXPECT_TRUE(PumpUntil([] { return Status() == "Finger - Received 5 bytes."; }));
        // The server holds back its last three bytes until now; without that pause the two parts
        // could arrive together and the 5-byte text would never show.
        server.Release();
        EXPECT_TRUE(PumpUntil([] { return app.busy == 0; }));
        EXPECT_EQ(Status(), "Connection Closed.");
        // Both parts are in the pane, 5 + 3 characters.
        EXPECT_EQ(PaneTextLength(), 8);

        Finger("alice", "127.0.0.1");
        EXPECT_TRUE(PumpUntil([] { return Status() == "Finger - Received 7 bytes."; }));
        // Cancelling an open connection takes effect within the call, so no pumping is needed
        // before the checks.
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
        // The services file has an entry for whois, so the fallback port 43 is not used.
        EXPECT_EQ(ConnectToService("127.0.0.1", "whois", 43, "tcp"), INVALID_SOCKET);
        EXPECT_EQ(Status(), " Connection Refused.");

        std::string longHost(300, 'h');
        SetStatusText(("Resolving " + longHost).c_str());
        // The full text would have 310 characters; the status line keeps the first 255.
        EXPECT_EQ(Status().size(), 255u);

        // The Cancel button's work, done while gethostbyname waits: the call fails with 10004.
        SetTimer(app.hMainWindow, 77, 100, CancelFromTimer);
        Finger("alice", "localhost");
        // Finger has returned, so the timer has already fired inside it and saved the text of that
        // moment.
        EXPECT_EQ(statusWhileResolving, "Resolving localhost");
        EXPECT_EQ(Status(), " Blocking call canceled");
        EXPECT_EQ(app.busy, 0);
        EXPECT_EQ(app.queryKind, QUERY_NONE);
        // Only the three scripted queries reached the server. The cancelled look-up never went on
        // to connect.
        EXPECT_EQ(server.connections(), 3u);
    });
}

TEST(StatusTexts, Ipv6StagesShowTheHostAsTypedAndCancelReachesTheIpv6LookUp) {
    testsupport::TempDirectory dir;
    ScriptedServer server(ConnectionScript().ReadLine().Send("six"), "::1");
    ScriptedServer refusing(ConnectionScript().Close(), "::1");
    std::uint16_t closedPort = refusing.port();
    refusing.stop();
    std::string services = testsupport::WriteServicesFile(dir, server.port(), closedPort);
    UsePrivateDirectories(dir);
    setenv("KESTROVA_SERVICES", services.c_str(), 1);
    // With 400 ms for each look-up, the IPv4 one ends at about 400 and the IPv6 one at about 800.
    // The 600 ms timer below therefore fires in the middle of the second; a shorter one would
    // cancel the first instead.
    setenv("KESTROVA_RESOLVER_DELAY_MS", "400", 1);
    RunInProgram([&] {
        Finger("alice", "[::1]");
        EXPECT_EQ(Status(), "Connected to [::1]");
        EXPECT_TRUE(PumpUntil([] { return app.busy == 0; }));
        EXPECT_EQ(Status(), "Connection Closed.");

        app.busy = 1;
        app.queryKind = QUERY_WHOIS;
        // The address works without brackets too when it is passed straight to ConnectToService.
        EXPECT_EQ(ConnectToService("::1", "whois", 43, "tcp"), INVALID_SOCKET);
        EXPECT_EQ(Status(), " Connection Refused.");
        // Brackets around something that is no IPv6 address: nothing to connect to.
        EXPECT_EQ(ConnectToService("[no-such-host.invalid]", "whois", 43, "tcp"), INVALID_SOCKET);
        EXPECT_EQ(Status(), " Authoritive: Host Not Found");

        // The IPv4 look-up finds nothing, so the IPv6 one runs: Cancel interrupts it.
        SetTimer(app.hMainWindow, 79, 600, CancelFromTimer);
        Finger("alice", "no-such-host.invalid");
        EXPECT_EQ(statusWhileResolving, "Resolving no-such-host.invalid");
        EXPECT_EQ(Status(), " Blocking call canceled");
        EXPECT_EQ(app.busy, 0);
        // Only the first query connected; the later steps ended at the closed port or in the
        // look-up.
        EXPECT_EQ(server.connections(), 1u);
    });
}

std::string statusWhileConnecting;

// Does the same for a waiting connect. The final text is left to the test, because the cancelled
// call sets it after this procedure has returned.
void CancelConnectFromTimer(HWND hwnd, UINT, UINT id, DWORD) {
    KillTimer(hwnd, id);
    statusWhileConnecting = Status();
    CancelQuery();
}

TEST(Connection, CancelWhileConnectWaitsShowsTheConnectingStageThenTheCancelledCall) {
    testsupport::TempDirectory dir;
    // Connects to this listener stay pending, which gives the timer time to fire before the
    // connect succeeds or fails.
    testsupport::FullListener listener;
    std::string services = testsupport::WriteServicesFile(dir, listener.port(), 1);
    UsePrivateDirectories(dir);
    setenv("KESTROVA_SERVICES", services.c_str(), 1);
    RunInProgram([] {
        SetTimer(app.hMainWindow, 78, 200, CancelConnectFromTimer);
        Finger("alice", "127.0.0.1");
        EXPECT_EQ(statusWhileConnecting, "Connecting to 127.0.0.1");
        EXPECT_EQ(Status(), " Blocking call canceled");
        EXPECT_EQ(app.busy, 0);
        EXPECT_EQ(app.queryKind, QUERY_NONE);
        // After the cancelled call the buttons must be back in their idle state, ready for another
        // query.
        EXPECT_TRUE(IsWindowEnabled(app.hFingerButton));
        EXPECT_FALSE(IsWindowEnabled(app.hCancelButton));
    });
}

TEST(Connection, AReadEventWithNothingToReadChangesNothing) {
    testsupport::TempDirectory dir;
    // The server keeps the connection open after its seven bytes, so no close event can end the
    // query during the checks.
    ScriptedServer server(ConnectionScript().ReadLine().Send("partial").HoldWithoutReading());
    std::string services = testsupport::WriteServicesFile(dir, server.port(), 1);
    UsePrivateDirectories(dir);
    setenv("KESTROVA_SERVICES", services.c_str(), 1);
    RunInProgram([] {
        Finger("alice", "127.0.0.1");
        // A failed ASSERT leaves only this lambda; StagesMain still destroys the window and shuts
        // the program down.
        ASSERT_TRUE(PumpUntil([] { return Status() == "Finger - Received 7 bytes."; }));
        SOCKET open = app.sock;
        // The message has the form Winsock gives it: the event in the low word and error 0 in the
        // high word. The seven bytes are already read, so the read finds nothing, and that must
        // not be taken for a closed or broken connection.
        SendMessage(app.hMainWindow, WM_SOCKET_EVENT, open, MAKELPARAM(FD_READ, 0));
        EXPECT_EQ(app.sock, open);
        EXPECT_EQ(app.busy, 1);
        EXPECT_EQ(app.queryKind, QUERY_FINGER);
        EXPECT_EQ(app.bytesReceived, 7u);
        EXPECT_EQ(Status(), "Finger - Received 7 bytes.");
        CancelQuery();
    });
}

TEST(Connection, AServiceMissingFromTheServicesFileTakesTheFallbackPort) {
    testsupport::TempDirectory dir;
    ScriptedServer server(ConnectionScript().ReadLine());
    std::string services = dir.File("services");
    // The file exists but lists only another service, so the look-up of "finger" fails and the
    // port passed by the caller has to be used.
    testsupport::WriteFileBytes(services, "gopher\t\t70/tcp\n");
    UsePrivateDirectories(dir);
    setenv("KESTROVA_SERVICES", services.c_str(), 1);
    RunInProgram([&] {
        SOCKET s = ConnectToService("127.0.0.1", "finger", server.port(), "tcp");
        ASSERT_NE(s, INVALID_SOCKET);
        EXPECT_EQ(Status(), "Connected to 127.0.0.1");
        closesocket(s);
    });
    // The server must also see the connection end, which shows that closesocket really let it go.
    EXPECT_TRUE(server.WaitForClosedConnections(1));
}

TEST(PaneCommands, AppendsFollowEachOtherSelectAllAndCopyTakeTheWholeTextTypingChangesNothing) {
    testsupport::TempDirectory dir;
    UsePrivateDirectories(dir);
    RunInProgram([] {
        AppendToPane("alpha\r\n");
        AppendToPane("beta");
        SendMessage(app.hPane, WM_CHAR, 'x', 1);
        // Seven characters with the line break plus four make 11; the typed x was not added.
        EXPECT_EQ(PaneTextLength(), 11);
        SendMessage(app.hMainWindow, WM_COMMAND, 203, 0);
        EXPECT_EQ(GetFocus(), app.hPane);
        // EM_GETSEL packs the start of the selection into the low word and its end into the high
        // word.
        LRESULT selection = SendMessage(app.hPane, EM_GETSEL, 0, 0);
        EXPECT_EQ(LOWORD(selection), 0);
        EXPECT_EQ(HIWORD(selection), 11);
        SendMessage(app.hMainWindow, WM_COMMAND, 201, 0);
        ASSERT_TRUE(OpenClipboard(app.hMainWindow));
        HANDLE text = GetClipboardData(CF_TEXT);
        ASSERT_NE(text, 0);
        EXPECT_STREQ(static_cast<const char*>(GlobalLock(text)), "alpha\r\nbeta");
        // The clipboard owns the memory, so the test unlocks it but does not free it. The string
        // may be read only between the lock and the unlock.
        GlobalUnlock(text);
        CloseClipboard();
    });
}

TEST(Placement, DialogsAreCentredOverTheClientAreaNeverOffTheTopLeftAndAtTheCornerWhenMinimized) {
    testsupport::TempDirectory dir;
    UsePrivateDirectories(dir);
    RunInProgram([] {
        HWND box = CreateWindow("STATIC", "box", WS_POPUP, 500, 500, 200, 100, app.hMainWindow, 0,
                                app.hInstance, nullptr);
        ASSERT_NE(box, 0);
        // Places the box and returns its top left corner, checking each time that the move has
        // kept its size of 200 by 100.
        auto placed = [box] {
            PlaceDialog(box, 0);
            RECT r;
            GetWindowRect(box, &r);
            EXPECT_EQ(r.right - r.left, 200);
            EXPECT_EQ(r.bottom - r.top, 100);
            return POINT{r.left, r.top};
        };
        MoveWindow(app.hMainWindow, 100, 80, 601, 401, TRUE);
        RECT client;
        GetClientRect(app.hMainWindow, &client);
        POINT centre{client.right / 2, client.bottom / 2};
        ClientToScreen(app.hMainWindow, &centre);
        POINT at = placed();
        // Half the box's width and height are taken off the centre of the client area, which was
        // converted to screen coordinates above.
        EXPECT_EQ(at.x, centre.x - 100);
        EXPECT_EQ(at.y, centre.y - 50);
        // The window now lies wholly to the left of and above the screen. Centring alone would
        // give negative coordinates, which have to be raised to 0.
        MoveWindow(app.hMainWindow, -400, -300, 300, 200, TRUE);
        at = placed();
        EXPECT_EQ(at.x, 0);
        EXPECT_EQ(at.y, 0);
        // Back on the screen first, where centring would give a position well away from 0,0. The
        // corner found below is then due to the minimized state alone.
        MoveWindow(app.hMainWindow, 300, 300, 400, 300, TRUE);
        ShowWindow(app.hMainWindow, SW_MINIMIZE);
        at = placed();
        EXPECT_EQ(at.x, 0);
        EXPECT_EQ(at.y, 0);
        DestroyWindow(box);
    });
}

TEST(Placement, MinimizeAndMaximizeKeepTheRestoredRectangle) {
    testsupport::TempDirectory dir;
    UsePrivateDirectories(dir);
    RunInProgram([] {
        SendMessage(app.hMainWindow, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
        EXPECT_TRUE(IsZoomed(app.hMainWindow));
        // While the window is maximized its rectangle must not be recorded, or it would overwrite
        // the restored one.
        EXPECT_EQ(app.trackPlacement, 0);
        SendMessage(app.hMainWindow, WM_SYSCOMMAND, SC_RESTORE, 0);
        EXPECT_EQ(app.trackPlacement, 1);
        MoveWindow(app.hMainWindow, 80, 64, 400, 320, TRUE);
        // The pane keeps to the space between the two bands.
        RECT client, pane;
        GetClientRect(app.hMainWindow, &client);
        GetWindowRect(app.hPane, &pane);
        // GetWindowRect gives screen coordinates, so the corner is converted before it is compared
        // with the client area.
        POINT paneTop{pane.left, pane.top};
        ScreenToClient(app.hMainWindow, &paneTop);
        EXPECT_EQ(paneTop.x, 0);
        EXPECT_EQ(paneTop.y, app.bandHeight);
        EXPECT_EQ(pane.right - pane.left, client.right);
        // One band lies above the pane and one below, both of the same height.
        EXPECT_EQ(pane.bottom - pane.top, client.bottom - 2 * app.bandHeight);
        SendMessage(app.hMainWindow, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        EXPECT_TRUE(IsIconic(app.hMainWindow));
        // The record holds the last restored rectangle in dialog units (8 × 16 here).
        EXPECT_EQ(app.WindowSettings.left, 40);
        EXPECT_EQ(app.WindowSettings.top, 32);
        // Horizontal units are a quarter of 8 pixels and vertical ones an eighth of 16, so two
        // pixels make one unit either way. `right` and `bottom` hold the width and height, not
        // edges: 400 / 2 = 200 and 320 / 2 = 160, where the right edge would be at 240.
        EXPECT_EQ(app.WindowSettings.right, 200);
        EXPECT_EQ(app.WindowSettings.bottom, 160);
    });
    // Read only after RunInProgram has returned, when shut-down is over. The file must hold the
    // restored rectangle although the window was minimized at the end.
    std::string ini = testsupport::ReadFileBytes(dir.File("kestrova/kestrova.ini"));
    EXPECT_NE(ini.find("left=40"), std::string::npos) << ini;
    EXPECT_NE(ini.find("bottom=160"), std::string::npos) << ini;
}

}  // namespace
