// The setup engine: installs the files its script names from the directory it is given.
#pragma once

#include <string>
#include <vector>

#include "engine/bitmap_file.h"
#include "engine/setup_script.h"
#include "platform/types.h"

struct EngineState {
    HINSTANCE instance = 0;
    std::string engineDir;  // where VELDOR.INF, VELDOR.BMP and VELDOR.TXT were unpacked
    std::string sourceDir;  // the one argument, a POSIX path: where the files to install are
    SetupScript script;
    DecodedBitmap banner;  // empty when VELDOR.BMP is missing or unreadable
    std::string readme;    // with CR LF line ends
    std::string target;    // the target directory, "~" expanded
};
extern EngineState engine;

int WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand);
// Runs the dialog; false when the user cancels. The target directory is left in engine.target.
bool AskForTarget();
// Installs every file of the script; returns the source name of the first that failed, or "",
// with the installed paths in `installed`. A failed run leaves nothing of itself behind.
std::string InstallFiles(const SetupScript& script, const std::string& sourceDir, const std::string& target,
                         std::vector<std::string>* installed = nullptr);

// Exit statuses of the engine, which the launcher passes on.
constexpr int ENGINE_INSTALLED = 0;
constexpr int ENGINE_FAILED = 1;
constexpr int ENGINE_CANCELLED = 3;
