// RunProgram: backend, resources, control classes, driver, instance lock, command line, WinMain.
#include "platform/program.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/backend/backend.h"
#include "platform/controls.h"
#include "platform/core/instance_lock.h"
#include "platform/internal/deferred_text.h"
#include "platform/internal/event_loop.h"
#include "platform/testing/driver.h"
#include "platform/window.h"

namespace platform {
namespace {

// The instance handle of the running program; the same number tells a previous instance.
constexpr HINSTANCE kInstance = 0x0100;

// Headless because nothing else was asked for and no display could be opened.
bool headlessByDefault = false;

bool Set(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

void ChooseBackend() {
    const char* wanted = Set("KESTROVA_BACKEND") ? std::getenv("KESTROVA_BACKEND") : nullptr;
    bool display = Set("DISPLAY") || Set("WAYLAND_DISPLAY");
    if (wanted && std::strcmp(wanted, "headless") == 0) return backend::Install(backend::CreateHeadless());
    if ((wanted && std::strcmp(wanted, "sdl") == 0) || (!wanted && display)) {
        if (backend::Backend* sdl = backend::CreateSdl()) return backend::Install(sdl);
        if (wanted)
            std::fprintf(stderr, "KESTROVA_BACKEND=sdl: no display can be opened; running headless\n");
    }
    headlessByDefault = !wanted;
    backend::Install(backend::CreateHeadless());
}

std::string JoinArguments(int argc, char** argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) line += ' ';
        line += argv[i];
    }
    return line;
}

int argumentCount = 0;
char** arguments = nullptr;

}  // namespace

int ProgramArgumentCount() {
    return argumentCount;
}

const char* ProgramArgument(int index) {
    return index >= 0 && index < argumentCount ? arguments[index] : "";
}

int RunProgram(int argc, char** argv, const ResourceModule& resources, WinMainProc winMain) {
    argumentCount = argc;
    arguments = argv;
    loop::CatchTerminationSignals();
    // The backend gives every window the program's icon: the resources come first.
    UseResources(resources);
    ChooseBackend();
    RegisterControlClasses();
    if (const char* script = std::getenv("KESTROVA_DRIVER_SCRIPT"); script && *script) {
        if (!driver::AttachScript(script)) {
            std::fprintf(stderr, "cannot read the driver script %s\n", script);
            return 3;
        }
    }
    HINSTANCE previous = TakeInstanceLock(resources.moduleName) ? 0 : kInstance;
    if (!previous) BringToFrontOnSecondStart();
    static std::string commandLine;
    commandLine = JoinArguments(argc, argv);
    int result = winMain(kInstance, previous, commandLine.data(), SW_SHOWNORMAL);
    gdi::DrawDeferredText();
    backend::Current().Flush();
    // The program ended cleanly, but not because anybody asked it to.
    if (loop::DisplayLost() && (result & 0xFFFF) == 0) return kDisplayLostExitCode;
    return result & 0xFFFF;
}

bool HeadlessByDefault() {
    return headlessByDefault && !CanAskUser();
}

}  // namespace platform
