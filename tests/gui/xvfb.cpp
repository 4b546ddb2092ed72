#include "tests/gui/xvfb.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace guitest {
namespace {

bool OnPath(const char* tool) { return Shell(std::string("command -v ") + tool + " >/dev/null && echo yes") == "yes"; }

}  // namespace

bool Xvfb::ToolsInstalled() { return OnPath("Xvfb") && OnPath("xdotool") && OnPath("import"); }

Xvfb::Xvfb(int width, int height) {
    int ready[2];
    if (pipe(ready) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
        close(ready[0]);
        int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        std::string fd = std::to_string(ready[1]);
        std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-br", "-nolisten", "tcp",
               "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(ready[1]);
    // Xvfb writes the display number it chose once it accepts connections.
    std::string number;
    pollfd p{ready[0], POLLIN, 0};
    while (pid_ > 0 && poll(&p, 1, 10000) == 1) {
        char c;
        if (read(ready[0], &c, 1) != 1 || c == '\n') break;
        number += c;
    }
    close(ready[0]);
    if (number.empty()) return;
    display_ = ":" + number;
    setenv("DISPLAY", display_.c_str(), 1);
}

Xvfb::~Xvfb() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
}

std::string Shell(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

unsigned long FindWindowNow(const std::string& title) {
    // Titles in these tests are our own plain words: no quoting beyond single quotes is needed.
    std::string ids = Shell("xdotool search --name '^" + title + "$' 2>/dev/null");
    return ids.empty() ? 0 : std::stoul(ids.substr(0, ids.find('\n')));
}

unsigned long WaitForWindow(const std::string& title, int timeoutMs) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        if (unsigned long id = FindWindowNow(title)) return id;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return 0;
}

Rgb ScreenPixel(int x, int y) {
    std::string line = Shell("import -window root -crop 1x1+" + std::to_string(x) + "+" + std::to_string(y) +
                           " -depth 8 txt:- 2>/dev/null | tail -n 1");
    // "0,0: (192,192,192)  #C0C0C0  silver"
    Rgb rgb;
    std::size_t hash = line.find('#');
    if (hash == std::string::npos || line.size() < hash + 7) return rgb;
    auto component = [&](int i) { return std::stoi(line.substr(hash + 1 + 2 * i, 2), nullptr, 16); };
    rgb = Rgb{component(0), component(1), component(2)};
    return rgb;
}

bool SaveScreenshot(const std::string& path, int x, int y, int width, int height) {
    std::string crop;
    if (width > 0 && height > 0)
        crop = " -crop " + std::to_string(width) + "x" + std::to_string(height) + "+" + std::to_string(x) + "+" +
               std::to_string(y) + " +repage";
    return Shell("import -window root" + crop + " '" + path + "' 2>/dev/null && echo ok") == "ok";
}

}  // namespace guitest
