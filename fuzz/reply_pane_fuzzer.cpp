// A reply cut into received blocks, each converted and appended to the real output pane of the
// main window (headless platform, created once): the pane holds exactly the converted blocks,
// each up to its first NUL, and paints whatever arrives.
//
// Input: one byte choosing the block size, then the reply.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "main_window/win_main.h"
#include "platform/program.h"
#include "platform/window.h"
#include "query/reply_conversion.h"
#include "resources/kestrova/kestrova_resources.h"
#include "shell/app_state.h"
#include "shell/output_pane.h"

namespace {

constexpr std::size_t kReceiveBuffer = 1600;

int CreateWindowsOnly(HINSTANCE instance, HINSTANCE previous, LPSTR, int show) {
    if (!StartWinsock() || !RegisterMainClass(instance, previous) || !CreateMainWindow(instance, show))
        abort();
    return 0;
}

void DispatchPending() {
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char pattern[] = "/tmp/pane-fuzz-XXXXXX";
    if (!mkdtemp(pattern)) abort();
    static std::string directory = pattern;
    setenv("KESTROVA_BACKEND", "headless", 1);
    setenv("XDG_CONFIG_HOME", directory.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", directory.c_str(), 1);
    unsetenv("KESTROVA_DRIVER_SCRIPT");
    atexit([] { std::system(("rm -rf '" + directory + "'").c_str()); });
    static char name[] = "kestrova";
    static char* argv[] = {name, nullptr};
    platform::RunProgram(1, argv, kKestrovaResources, CreateWindowsOnly);
    // Before the leak check at exit, which would otherwise report the live windows.
    atexit([] {
        DestroyWindow(app.hMainWindow);
        DispatchPending();
        ShutdownApplication(app.hInstance);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    std::size_t blockSize = 1 + (data[0] * 13) % kReceiveBuffer;
    // The first byte's low bit picks the character set.
    ReplyCharset charset = (data[0] & 1) != 0 ? ReplyCharset::Utf8 : ReplyCharset::Ascii;
    ReplyCarry carry;
    const char* reply = reinterpret_cast<const char*>(data + 1);
    std::size_t replySize = size - 1;

    ClearPane();
    std::string expected;
    std::vector<char> converted(ConvertedCapacity(kReceiveBuffer));
    for (std::size_t at = 0; at < replySize; at += blockSize) {
        std::size_t n = replySize - at < blockSize ? replySize - at : blockSize;
        std::size_t length = ConvertReplyBlock(reply + at, n, converted.data(), charset, carry);
        if (length + 1 > ConvertedCapacity(n) || converted[length] != '\0') __builtin_trap();
        // UTF-8 never turns a byte into NUL, so the whole block reaches the pane.
        if (charset == ReplyCharset::Utf8 && std::strlen(converted.data()) != length) __builtin_trap();
        AppendToPane(converted.data());
        expected += converted.data();
    }
    char rest[ConvertedCapacity(0)];
    FlushReplyCarry(carry, rest);
    AppendToPane(rest);
    expected += rest;
    DispatchPending();

    if (expected.size() >= PANE_TEXT_STORE_SIZE) return 0;
    std::string shown(PANE_TEXT_STORE_SIZE + 1, '\0');
    shown.resize(
        static_cast<std::size_t>(GetWindowText(app.hPane, shown.data(), static_cast<int>(shown.size()))));
    if (shown != expected || PaneTextLength() != expected.size()) __builtin_trap();
    return 0;
}
