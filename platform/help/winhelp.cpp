// WinHelp over HTML pages: the desktop's opener shows them; the headless backend logs them.
// When no opener can show a page, a message box says so and names the page's file.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "platform/backend/backend.h"
#include "platform/dialog.h"
#include "platform/help.h"
#include "platform/help/help_pages.h"
#include "platform/internal/event_loop.h"
#include "platform/window.h"

extern char** environ;

namespace {

constexpr const char* kCaption = "Help";

bool DisplayReachable() {
    if (std::strcmp(platform::backend::Current().Name(), "headless") == 0) return false;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

void Report(HWND owner, const std::string& text) {
    MessageBox(owner != 0 && IsWindow(owner) ? owner : 0, text.c_str(), kCaption, MB_ICONEXCLAMATION);
}

void ReportNoOpener(HWND owner, const std::string& path) {
    Report(owner, "No program could open the help. You can open the file yourself:\n" + path);
}

// The opener may live as long as the browser it started, so its end is not waited for here: a
// thread reaps it and hands its exit status through a pipe to the program's own thread, which
// reports a failure from the next wait.
void WatchOpener(pid_t pid, HWND owner, const std::string& path) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
        return;
    }
    std::thread([pid, writeEnd = ends[1]] {
        int status = 0;
        char failed =
            waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
        ssize_t written = write(writeEnd, &failed, 1);
        (void)written;  // a reader that went away needs no answer
        close(writeEnd);
    }).detach();
    auto id = std::make_shared<platform::loop::WatchId>(0);
    *id = platform::loop::AddFdWatch(ends[0], POLLIN, [id, readEnd = ends[0], owner, path](short) {
        char failed = 1;
        bool got = read(readEnd, &failed, 1) == 1;
        platform::loop::RemoveFdWatch(*id);
        close(readEnd);
        if (!got || failed) ReportNoOpener(owner, path);
    });
}

// The page goes to xdg-open as one argument: no shell ever sees it.
BOOL OpenWithDesktop(HWND owner, const std::string& url, const std::string& path) {
    char opener[] = "xdg-open";
    std::string argument = url;
    char* argv[] = {opener, argument.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, opener, nullptr, nullptr, argv, environ) != 0) {
        ReportNoOpener(owner, path);
        return FALSE;
    }
    WatchOpener(pid, owner, path);
    return TRUE;
}

}  // namespace

BOOL WinHelp(HWND owner, LPCSTR helpFile, UINT command, DWORD) {
    // The help pages are separate programs' windows: nothing of ours stays open to close.
    if (command == HELP_QUIT) return TRUE;
    std::string page =
        command == HELP_HELPONHELP ? "winhelp.html" : platform::help::PageNameFor(helpFile ? helpFile : "");
    std::string anchor = command == HELP_INDEX ? "#index" : "";
    std::string path = platform::help::FindPage(page);
    if (path.empty()) {
        std::string installed = platform::help::InstalledPagePath(page);
        Report(owner, "The help file " + (installed.empty() ? page : installed) + " cannot be found.");
        return FALSE;
    }
    if (!DisplayReachable()) {
        std::fprintf(stderr, "WinHelp: %s%s\n", path.c_str(), anchor.c_str());
        return TRUE;
    }
    return OpenWithDesktop(owner, "file://" + path + anchor, path) ? TRUE : FALSE;
}
