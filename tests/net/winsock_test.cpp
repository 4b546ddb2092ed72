// Windows Sockets against scripted servers on 127.0.0.1, driven through a window's messages
// as the programs use them.
#include "platform/winsock.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/internal/event_loop.h"
#include "platform/window.h"
#include "tests/support/closed_port.h"
#include "tests/support/scripted_server.h"
#include "tests/support/temp_directory.h"

using std::chrono::milliseconds;
using testsupport::ConnectionScript;
using testsupport::ScriptedServer;
using Clock = std::chrono::steady_clock;

namespace {

constexpr UINT kSocketMessage = WM_USER + 1;
constexpr UINT kRunMessage = WM_USER + 2;  // runs `onRun` from inside whatever loop dispatches it
constexpr UINT kTimerId = 7;

// One kSocketMessage and the single recv made in answer to it. receivedBefore is the length of all
// data read before that recv, which shows whether a close came before or after the last byte.
struct SocketEvent {
    WORD event;
    WORD error;
    std::size_t receivedBefore;
    int recvResult;
    int recvError;
};

// What the test window saw. The window makes one recv of `chunk` bytes per event, as the
// programs do.
struct Observed {
    std::vector<SocketEvent> events;
    std::string received;
    int chunk = 1600;
    std::function<void()> onRun;
    std::function<void()> onTimer;
} seen;

LRESULT TestWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case kSocketMessage: {
            // The low word of lParam holds the FD_ event, the high word its error code.
            SocketEvent e{LOWORD(lParam), HIWORD(lParam), seen.received.size(), 0, 0};
            std::vector<char> buffer(static_cast<std::size_t>(seen.chunk));
            // The recv is made for FD_CLOSE too, where it returns 0 after an orderly close or
            // fails after a reset. WSAAsyncSelect has made the socket non-blocking, so it cannot
            // hang the window.
            e.recvResult = recv(static_cast<SOCKET>(wParam), buffer.data(), seen.chunk, 0);
            if (e.recvResult > 0) seen.received.append(buffer.data(), static_cast<std::size_t>(e.recvResult));
            if (e.recvResult < 0) e.recvError = WSAGetLastError();
            seen.events.push_back(e);
            return 0;
        }
        case kRunMessage:
            if (seen.onRun) seen.onRun();
            return 0;
        case WM_TIMER:
            // The timer is stopped before the handler runs, so onTimer is called once even if the
            // handler takes longer than the interval.
            KillTimer(hwnd, kTimerId);
            if (seen.onTimer) seen.onTimer();
            return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// The count includes the "." and ".." entries and the descriptor that opendir itself uses. Only
// the difference between two counts means anything.
int OpenDescriptorCount() {
    int count = 0;
    if (DIR* d = ::opendir("/proc/self/fd")) {
        while (::readdir(d)) ++count;
        ::closedir(d);
    }
    return count;
}

class Winsock : public ::testing::Test {
protected:
    void SetUp() override {
        // `seen` is a global, so the events, chunk size and handlers of the test before must be
        // dropped here.
        seen = Observed{};
        ASSERT_EQ(WSAStartup(0x0101, &data), 0);
        WNDCLASS wc;
        wc.lpfnWndProc = TestWindowProc;
        wc.lpszClassName = "WINSOCKTEST";
        // The result is not checked because an earlier test may have registered the class already.
        // If the class is really missing, CreateWindow fails and the ASSERT below reports it.
        RegisterClass(&wc);
        hwnd = CreateWindow("WINSOCKTEST", "Winsock test", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, 0, 0, 0,
                            nullptr);
        ASSERT_NE(hwnd, 0);
    }
    void TearDown() override {
        DestroyWindow(hwnd);
        // Startups are counted, so cleanup is repeated until it fails. A test may therefore leave
        // several startups open, or none.
        while (WSACleanup() == 0) {
        }
        ::unsetenv("KESTROVA_RESOLVER_DELAY_MS");
        ::unsetenv("KESTROVA_SERVICES");
    }

    SOCKET Connected(std::uint16_t port) {
        SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
        // EXPECT and not ASSERT, since ASSERT can only be used in a function that returns void.
        // The caller gets the handle even when connecting failed.
        EXPECT_NE(s, INVALID_SOCKET);
        EXPECT_EQ(Connect(s, port), 0) << WSAGetLastError();
        return s;
    }
    static int Connect(SOCKET s, std::uint16_t port) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = inet_addr("127.0.0.1");
        return connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    }
    // Dispatches messages as a message loop does until `done` or the time is up.
    static bool PumpUntil(const std::function<bool()>& done, int ms = 10000) {
        // The condition is tested before the deadline, so one that already holds gives true at
        // once. After each round that empties the queue, a short wait keeps the loop from spinning
        // while socket work can still wake it.
        auto deadline = Clock::now() + std::chrono::milliseconds(ms);
        while (!done()) {
            if (Clock::now() > deadline) return false;
            MSG msg;
            while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
            platform::loop::WaitForWork(nullptr, 0, 20);
        }
        return true;
    }
    static int CountOf(WORD event) {
        int n = 0;
        // The comparison adds 1 or 0.
        for (const SocketEvent& e : seen.events) n += e.event == event;
        return n;
    }
    static bool Closed() { return CountOf(FD_CLOSE) > 0; }

    WSADATA data;
    HWND hwnd = 0;
};

// A plain TEST without the fixture, because the first calls must run before any WSAStartup.
TEST(WinsockStartup, DescribesItselfAndRefusesCallsBeforeStartup) {
    EXPECT_EQ(socket(AF_INET, SOCK_STREAM, 0), INVALID_SOCKET);
    EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED);
    EXPECT_EQ(gethostbyname("localhost"), nullptr);
    EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED);

    WSADATA data;
    EXPECT_EQ(WSAStartup(0x0001, &data), WSAVERNOTSUPPORTED);
    ASSERT_EQ(WSAStartup(0x0101, &data), 0);
    EXPECT_EQ(data.wVersion, 0x0101);
    EXPECT_EQ(data.wHighVersion, 0x0101);
    // rfind from position 0 can match only at the start, so this tests the beginning of the text
    // and leaves the rest open.
    EXPECT_EQ(std::string(data.szDescription).rfind("Kestrova Sockets 1.1 over Linux ", 0), 0u)
        << data.szDescription;
    EXPECT_STREQ(data.szSystemStatus, "Running");
    EXPECT_GT(data.iMaxSockets, 0);
    // The refused startup above did not count: one cleanup succeeds and the second already finds
    // nothing started.
    EXPECT_EQ(WSACleanup(), 0);
    EXPECT_EQ(WSACleanup(), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED);
}

TEST_F(Winsock, LooksUpServicesProtocolsAndHosts) {
    testsupport::TempDirectory dir;
    ::setenv("KESTROVA_SERVICES", testsupport::WriteServicesFile(dir, 7079, 7043).c_str(), 1);
    servent* finger = getservbyname("finger", "tcp");
    ASSERT_NE(finger, nullptr);
    // The port is stored in network order, so it is narrowed to 16 bits and swapped before the
    // comparison.
    EXPECT_EQ(ntohs(static_cast<u_short>(finger->s_port)), 7079);
    EXPECT_EQ(getservbyname("gopher", "tcp"), nullptr);

    ASSERT_NE(getprotobyname("tcp"), nullptr);
    EXPECT_EQ(getprotobyname("tcp")->p_proto, IPPROTO_TCP);

    hostent* host = gethostbyname("localhost");
    ASSERT_NE(host, nullptr);
    ASSERT_EQ(host->h_length, 4);
    ASSERT_NE(host->h_addr_list[0], nullptr);
    in_addr first;
    // The address list points to plain bytes, which are copied so that no alignment has to be
    // assumed.
    std::memcpy(&first, host->h_addr_list[0], sizeof first);
    EXPECT_STREQ(inet_ntoa(first), "127.0.0.1");
}

TEST_F(Winsock, WithoutATestFileTheSystemsServicesAreRead) {
    ::unsetenv("KESTROVA_SERVICES");
    if (access("/etc/services", R_OK) != 0) GTEST_SKIP() << "this machine has no /etc/services";
    servent* finger = getservbyname("finger", "tcp");
    ASSERT_NE(finger, nullptr);
    EXPECT_EQ(ntohs(static_cast<u_short>(finger->s_port)), 79);
}

TEST_F(Winsock, UnknownHostIsHostNotFound) {
    EXPECT_EQ(gethostbyname("no-such-host.invalid"), nullptr);
    // Kept in a variable because it is needed twice: some resolvers give a temporary failure for
    // this name, and the test is then skipped.
    int error = WSAGetLastError();
    if (error == WSATRY_AGAIN) GTEST_SKIP() << "this machine's resolver sends .invalid names to the network";
    EXPECT_EQ(error, WSAHOST_NOT_FOUND);
}

TEST_F(Winsock, Ipv6LiteralsAreReadWithoutALookUpAndConnect) {
    sockaddr_in6 found[4];
    EXPECT_EQ(WSAGetHostAddresses6("::1", found, 4), 1);
    unsigned char loopback[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    EXPECT_EQ(found[0].sin6_family, AF_INET6);
    EXPECT_EQ(std::memcmp(found[0].sin6_addr.s6_addr, loopback, 16), 0);
    EXPECT_EQ(WSAGetHostAddresses6("not an address", found, 4), SOCKET_ERROR);

    ScriptedServer server(ConnectionScript().ReadLine().Send("six\r\n"), "::1");
    SOCKET s = socket(AF_INET6, SOCK_STREAM, 0);
    ASSERT_NE(s, INVALID_SOCKET);
    // The literal gives only the address; the port is filled in here, in network order.
    found[0].sin6_port = htons(server.port());
    // A length that only fits an IPv4 address is refused for an IPv6 one.
    EXPECT_EQ(connect(s, reinterpret_cast<const sockaddr*>(&found[0]), sizeof(sockaddr_in)), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEFAULT);
    // The same socket is used again, so the refused length must not have spoiled it.
    ASSERT_EQ(connect(s, reinterpret_cast<const sockaddr*>(&found[0]), sizeof found[0]), 0)
        << WSAGetLastError();
    EXPECT_EQ(send(s, "q\r\n", 3, 0), 3);
    ASSERT_EQ(WSAAsyncSelect(s, hwnd, kSocketMessage, FD_READ | FD_CLOSE), 0);
    ASSERT_TRUE(PumpUntil([] { return !seen.events.empty() && seen.events.back().recvResult == 0; }));
    EXPECT_EQ(seen.received, "six\r\n");
    EXPECT_EQ(closesocket(s), 0);
}

TEST_F(Winsock, HostNamesTakeTheirIdnaAsciiForm) {
    // Two of the names are split into two literals because a hex escape takes in every hex digit
    // that follows: without the split, the "c" of "cher" would become part of \xBC.
    struct Case {
        const char* name;
        const char* ascii;  // null: no ASCII form
    } cases[] = {
        {"example.com", "example.com"},
        {"b\xC3\xBC"
         "cher.example",
         "xn--bcher-kva.example"},
        {"B\xC3\x9C"
         "CHER.example",
         "xn--bcher-kva.example"},                     // UTS #46 maps the capitals
        {"fa\xC3\x9F.example", "xn--fa-hia.example"},  // IDNA 2008 keeps the sharp s
        {"\xFF\xFE.example", nullptr},                 // not UTF-8
    };
    for (const Case& c : cases) {
        char out[256];
        int result = WSAHostNameToAscii(c.name, out, sizeof out);
        if (c.ascii) {
            EXPECT_EQ(result, 0) << c.name;
            EXPECT_STREQ(out, c.ascii);
        } else {
            EXPECT_EQ(result, SOCKET_ERROR) << c.name;
            EXPECT_EQ(WSAGetLastError(), WSAEINVAL);
        }
    }
    // The result has 21 characters and needs 22 bytes with its terminator. A buffer too small
    // gives WSAEFAULT, whereas a bad name gives WSAEINVAL.
    char small[8];
    EXPECT_EQ(WSAHostNameToAscii("b\xC3\xBC"
                                 "cher.example",
                                 small, sizeof small),
              SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEFAULT);
}

TEST_F(Winsock, ConnectSendAndReceiveUntilTheServerCloses) {
    ScriptedServer server(ConnectionScript().ReadLine().Send("alice\ttty1\r\n"));
    SOCKET s = Connected(server.port());
    EXPECT_EQ(send(s, "alice\r\n", 7, 0), 7);
    ASSERT_EQ(WSAAsyncSelect(s, hwnd, kSocketMessage, FD_READ | FD_CLOSE), 0);
    // A recv of 0 means the server has closed and all data is read. The test for an empty list
    // must come first, since back() needs an element.
    ASSERT_TRUE(PumpUntil([] { return !seen.events.empty() && seen.events.back().recvResult == 0; }));
    EXPECT_EQ(seen.received, "alice\ttty1\r\n");
    EXPECT_EQ(closesocket(s), 0);
    // The server's record of requests is read only once the connection has ended, when the line is
    // sure to be in it.
    ASSERT_TRUE(server.WaitForClosedConnections(1));
    EXPECT_EQ(server.requests().at(0), "alice\r\n");
}

TEST_F(Winsock, ReadIsPostedAgainWhileDataRemainsAndCloseOnceAfterIt) {
    const std::string reply = ConnectionScript::Generated(10000, "0123456789\r\n");
    ScriptedServer server(ConnectionScript().ReadLine().Send(reply));
    seen.chunk = 100;
    SOCKET s = Connected(server.port());
    send(s, "\r\n", 2, 0);
    ASSERT_EQ(WSAAsyncSelect(s, hwnd, kSocketMessage, FD_READ | FD_CLOSE), 0);
    ASSERT_TRUE(PumpUntil(Closed));
    // This always runs the full 200 ms and returns false. It gives a second FD_CLOSE or a stray
    // FD_READ time to show up before the counts are checked.
    PumpUntil([] { return false; }, 200);  // nothing further may come

    EXPECT_EQ(seen.received, reply);
    // Each event reads at most 100 bytes, so 10000 bytes need at least 100 of them.
    EXPECT_GE(CountOf(FD_READ), 100);
    ASSERT_EQ(CountOf(FD_CLOSE), 1);
    const SocketEvent& close = seen.events.back();
    EXPECT_EQ(close.event, FD_CLOSE);
    EXPECT_EQ(close.error, 0);
    // All 10000 bytes were read before the close was handled, so FD_CLOSE did not overtake data.
    EXPECT_EQ(close.receivedBefore, reply.size());
    EXPECT_EQ(close.recvResult, 0);
    closesocket(s);
}

TEST_F(Winsock, AnArmedSocketIsNonBlockingARecvWithNothingWaitingSays10035) {
    ScriptedServer server(ConnectionScript().HoldWithoutReading());
    SOCKET s = Connected(server.port());
    ASSERT_EQ(WSAAsyncSelect(s, hwnd, kSocketMessage, FD_READ | FD_CLOSE), 0);
    char buffer[16];
    auto start = Clock::now();
    // The server keeps the connection open and sends nothing, so a blocking recv would wait here.
    // The time limit below catches that.
    EXPECT_EQ(recv(s, buffer, sizeof buffer, 0), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(1));
    closesocket(s);
}

TEST_F(Winsock, DataArrivingAfterAllWasReadPostsANewRead) {
    // The second part is sent only once the client has read the first and asked again.
    ScriptedServer server(
        ConnectionScript().ReadLine().Send("Login: alice\r\n").ReadLine().Send("Name: Alice\r\n"));
    SOCKET s = Connected(server.port());
    send(s, "alice\r\n", 7, 0);
    WSAAsyncSelect(s, hwnd, kSocketMessage, FD_READ | FD_CLOSE);
    ASSERT_TRUE(PumpUntil([] { return seen.received == "Login: alice\r\n"; }));
    // The count is taken while the server waits for its second line, so any later FD_READ belongs
    // to the second part.
    int readsBefore = CountOf(FD_READ);
    EXPECT_EQ(send(s, "more\r\n", 6, 0), 6);
    ASSERT_TRUE(PumpUntil(Closed));
    EXPECT_EQ(seen.received, "Login: alice\r\nName: Alice\r\n");
    EXPECT_GT(CountOf(FD_READ), readsBefore);
    EXPECT_EQ(CountOf(FD_CLOSE), 1);
    closesocket(s);
}

TEST_F(Winsock, LargeStreamedReplyArrivesWholeAndInOrder) {
    // 3145735 bytes is no multiple of the 21-byte pattern or of the 1600-byte chunk, so the reply
    // ends in the middle of both.
    const std::uint64_t size = 3 * 1024 * 1024 + 7;
    ScriptedServer server(ConnectionScript().ReadLine().SendGenerated(size, "Login: alice\tName: A\n"));
    SOCKET s = Connected(server.port());
    send(s, "\r\n", 2, 0);
    WSAAsyncSelect(s, hwnd, kSocketMessage, FD_READ | FD_CLOSE);
    ASSERT_TRUE(PumpUntil(Closed, 60000));
    // EXPECT_TRUE with == instead of EXPECT_EQ, so that a failure does not print megabytes of
    // text.
    EXPECT_TRUE(seen.received == ConnectionScript::Generated(size, "Login: alice\tName: A\n"));
    closesocket(s);
}

TEST_F(Winsock, ResetIsReportedWithCloseAndByRecv) {
    ScriptedServer server(ConnectionScript().ReadLine().Reset());
    SOCKET s = Connected(server.port());
    send(s, "x\r\n", 3, 0);
    WSAAsyncSelect(s, hwnd, kSocketMessage, FD_READ | FD_CLOSE);
    ASSERT_TRUE(PumpUntil(Closed));
    const SocketEvent& close = seen.events.back();
    // The reset shows twice: in the high word of the message's lParam and as the error of the recv
    // made for it.
    EXPECT_EQ(close.error, WSAECONNRESET);
    EXPECT_EQ(close.recvResult, SOCKET_ERROR);
    EXPECT_EQ(close.recvError, WSAECONNRESET);
    closesocket(s);
}

TEST_F(Winsock, RefusedConnectionIs10061) {
    testsupport::ClosedPort closed;
    SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
    EXPECT_EQ(Connect(s, closed.port()), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAECONNREFUSED);
    closesocket(s);
}

TEST_F(Winsock, CancelFromATimerEndsASlowResolutionWith10004) {
    ::setenv("KESTROVA_RESOLVER_DELAY_MS", "20000", 1);
    BOOL blockingInHandler = FALSE, blockingAfterCancel = FALSE;
    // Starts as a pointer that is not null, so the nullptr found later proves that the handler ran
    // and its nested call failed.
    servent* nested = reinterpret_cast<servent*>(1);
    int nestedError = 0;
    // The handler runs inside gethostbyname, which dispatches messages while it waits. A second
    // call made from there is refused with WSAEINPROGRESS, and the cancel only marks the outer
    // call to end.
    seen.onTimer = [&] {
        blockingInHandler = WSAIsBlocking();
        nested = getservbyname("finger", "tcp");
        nestedError = WSAGetLastError();
        EXPECT_EQ(WSACancelBlockingCall(), 0);
        blockingAfterCancel = WSAIsBlocking();  // the call ends only once this handler returns
    };
    int descriptors = OpenDescriptorCount();
    SetTimer(hwnd, kTimerId, 50, nullptr);
    auto start = Clock::now();
    EXPECT_EQ(gethostbyname("localhost"), nullptr);
    EXPECT_EQ(WSAGetLastError(), WSAEINTR);
    // The lookup is delayed by 20 seconds, so returning within 5 shows that the cancel ended it
    // and not the answer.
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
    EXPECT_TRUE(blockingInHandler);
    EXPECT_TRUE(blockingAfterCancel);
    EXPECT_EQ(nested, nullptr);
    EXPECT_EQ(nestedError, WSAEINPROGRESS);
    EXPECT_FALSE(WSAIsBlocking());
    // With no call blocking there is nothing to cancel, and that is an error.
    EXPECT_EQ(WSACancelBlockingCall(), SOCKET_ERROR);
    EXPECT_EQ(OpenDescriptorCount(), descriptors);  // the abandoned lookup's descriptor is gone
}

TEST_F(Winsock, CancelFromAPostedMessageEndsABlockedSend) {
    ScriptedServer server(ConnectionScript().HoldWithoutReading());
    SOCKET s = Connected(server.port());
    seen.onRun = [] { WSACancelBlockingCall(); };
    // Posted before the send but not yet dispatched: the cancel runs only when send blocks and
    // starts dispatching messages.
    PostMessage(hwnd, kRunMessage, 0, 0);
    // 32 MiB is meant to exceed what the socket buffers hold. As the server reads nothing, the
    // send cannot finish by itself.
    std::string flood(32 * 1024 * 1024, 'x');
    EXPECT_EQ(send(s, flood.data(), static_cast<int>(flood.size()), 0), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEINTR);
    closesocket(s);
}

TEST_F(Winsock, ClosedHandlesAreNotReusedAtOnce) {
    SOCKET first = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_EQ(closesocket(first), 0);
    SOCKET second = socket(AF_INET, SOCK_STREAM, 0);
    EXPECT_NE(second, first);
    EXPECT_NE(second, 0);
    char byte;
    // The old handle must fail even though a new socket is open; had the number been reused at
    // once, this recv would have reached the wrong socket.
    EXPECT_EQ(recv(first, &byte, 1, 0), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
    closesocket(second);
}

TEST_F(Winsock, CleanupClosesEverySocketAndLeaksNoDescriptor) {
    // Undoes the startup made by SetUp, so that the first count is taken with Windows Sockets shut
    // down, as the last one is.
    ASSERT_EQ(WSACleanup(), 0);
    int before = OpenDescriptorCount();
    {
        ScriptedServer server(ConnectionScript().ReadUntilClientCloses());
        ASSERT_EQ(WSAStartup(0x0101, &data), 0);
        SOCKET armed = Connected(server.port());
        WSAAsyncSelect(armed, hwnd, kSocketMessage, FD_READ | FD_CLOSE);
        // The handle is dropped on purpose: only WSACleanup can still close this socket.
        socket(AF_INET, SOCK_STREAM, 0);
        EXPECT_NE(gethostbyname("localhost"), nullptr);
        ASSERT_EQ(WSACleanup(), 0);
        EXPECT_TRUE(server.WaitForClosedConnections(1));  // the server saw the close

        EXPECT_EQ(send(armed, "x", 1, 0), SOCKET_ERROR);
        EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED);
        ASSERT_EQ(WSAStartup(0x0101, &data), 0);
        // A new startup does not revive old handles: the error changes from WSANOTINITIALISED to
        // WSAENOTSOCK.
        EXPECT_EQ(send(armed, "x", 1, 0), SOCKET_ERROR);
        EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
        ASSERT_EQ(WSACleanup(), 0);
    }
    // Counted after the block so that the scripted server, which has descriptors in this same
    // process, is gone too.
    EXPECT_EQ(OpenDescriptorCount(), before);
}

}  // namespace
