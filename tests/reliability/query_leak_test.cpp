// A thousand Finger queries in one process: after the first hundred, neither the descriptors nor
// the memory of the process may grow (LeakSanitizer, in the sanitizer build, checks the rest at
// exit). The server runs in a child process, so that its threads do not count.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>

#include "main_window/win_main.h"
#include "platform/internal/event_loop.h"
#include "platform/program.h"
#include "platform/strings.h"
#include "platform/window.h"
#include "query/finger_query.h"
#include "resources/kestrova/kestrova_resources.h"
#include "shell/app_state.h"
#include "shell/output_pane.h"
#include "tests/reliability/process_probe.h"
#include "tests/support/scripted_server.h"
#include "tests/support/temp_directory.h"

namespace reliability {
namespace {

using testsupport::ConnectionScript;
using testsupport::ScriptedServer;

const std::string kReply = "Login: alice\t\t\tName: Alice\nDirectory: /home/alice\r\nNo mail.\n";
std::function<void()> queries;

// A server in a child process; its port comes back through a pipe.
struct ServerProcess {
    pid_t pid = -1;
    std::uint16_t port = 0;
};

ServerProcess StartServer() {
    int channel[2];
    if (pipe(channel) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
        close(channel[0]);
        ScriptedServer server(ConnectionScript().ReadLine().Send(kReply));
        std::uint16_t port = server.port();
        if (write(channel[1], &port, sizeof port) != sizeof port) _exit(1);
        pause();
        _exit(0);
    }
    close(channel[1]);
    ServerProcess server{pid, 0};
    if (read(channel[0], &server.port, sizeof server.port) != sizeof server.port) server.port = 0;
    close(channel[0]);
    return server;
}

bool PumpUntilIdle() {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    MSG msg;
    while (app.busy != 0) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        if (app.busy != 0) platform::loop::WaitForWork(nullptr, 0, 20);
    }
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    return true;
}

int QueriesMain(HINSTANCE instance, HINSTANCE previous, LPSTR, int show) {
    if (!StartWinsock() || !RegisterMainClass(instance, previous) || !CreateMainWindow(instance, show))
        return 1;
    queries();
    DestroyWindow(app.hMainWindow);
    ShutdownApplication(instance);
    return 0;
}

TEST(QueryLeaks, AThousandQueriesGrowNeitherDescriptorsNorMemory) {
    testsupport::TempDirectory dir;
    ServerProcess server = StartServer();
    ASSERT_NE(server.port, 0);
    std::string services = testsupport::WriteServicesFile(dir, server.port, 1);
    setenv("KESTROVA_BACKEND", "headless", 1);
    setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1);
    setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
    setenv("KESTROVA_SERVICES", services.c_str(), 1);

    std::vector<std::string> descriptorsAt100;
    long rssAt100 = 0;
    queries = [&] {
        std::string shown(PANE_TEXT_STORE_SIZE, '\0');
        for (int i = 1; i <= 1000; ++i) {
            platform::CopyText(app.queryUser, "alice");
            platform::CopyText(app.queryHost, "127.0.0.1");
            app.busy = 1;
            app.queryKind = QUERY_FINGER;
            StartFinger();
            ASSERT_TRUE(PumpUntilIdle()) << "query " << i;
            if (i % 100 == 0) {
                int n = GetWindowText(app.hPane, shown.data(), static_cast<int>(shown.size()));
                ASSERT_EQ(shown.substr(0, static_cast<std::size_t>(n)),
                          "Login: alice                        Name: Alice\r\n"
                          "Directory: /home/alice\r\nNo mail.\r\n")
                    << "query " << i;
            }
            if (i == 100) {
                descriptorsAt100 = DescriptorKinds(getpid());
                rssAt100 = RssKib(getpid());
            }
        }
        EXPECT_EQ(DescriptorKinds(getpid()), descriptorsAt100);
        EXPECT_EQ(SocketCount(DescriptorKinds(getpid())), 0);
#ifndef UNDER_ADDRESS_SANITIZER
        // The sanitizer's quarantine holds freed memory back; plain builds measure the growth.
        // The plain build measures about 20 KiB here: 512 KiB is half a kilobyte a query.
        EXPECT_LT(RssKib(getpid()) - rssAt100, 512);
#endif
    };
    char name[] = "kestrova";
    char* argv[] = {name, nullptr};
    EXPECT_EQ(platform::RunProgram(1, argv, kKestrovaResources, QueriesMain), 0);
    kill(server.pid, SIGTERM);
    waitpid(server.pid, nullptr, 0);
}

}  // namespace
}  // namespace reliability
