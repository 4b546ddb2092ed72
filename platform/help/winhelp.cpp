// WinHelp over HTML pages: the desktop's opener shows them; the headless backend logs them.
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "platform/backend/backend.h"
#include "platform/help.h"
#include "platform/help/help_pages.h"

extern char** environ;

namespace {

bool DisplayReachable() {
    if (std::strcmp(platform::backend::Current().Name(), "headless") == 0) return false;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

// The page goes to xdg-open as one argument: no shell ever sees it.
bool OpenWithDesktop(const std::string& url) {
    char opener[] = "xdg-open";
    std::string argument = url;
    char* argv[] = {opener, argument.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, opener, nullptr, nullptr, argv, environ) != 0) return false;
    // The opener may live as long as the browser it started; reap it without waiting here.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}

}  // namespace

BOOL WinHelp(HWND, LPCSTR helpFile, UINT command, DWORD) {
    // The help pages are separate programs' windows: nothing of ours stays open to close.
    if (command == HELP_QUIT) return TRUE;
    std::string page =
        command == HELP_HELPONHELP ? "winhelp.html" : platform::help::PageNameFor(helpFile ? helpFile : "");
    std::string anchor = command == HELP_INDEX ? "#index" : "";
    std::string path = platform::help::FindPage(page);
    if (path.empty()) {
        std::fprintf(stderr, "WinHelp: cannot find the help page %s\n", page.c_str());
        return FALSE;
    }
    if (!DisplayReachable()) {
        std::fprintf(stderr, "WinHelp: %s%s\n", path.c_str(), anchor.c_str());
        return TRUE;
    }
    return OpenWithDesktop("file://" + path + anchor) ? TRUE : FALSE;
}
