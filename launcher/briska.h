// Briska, the setup launcher: its process-wide state and its operations.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"
#include "platform/window.h"

// Room for a whole Linux path (the module path, the temporary directory).
constexpr int PATH_CAPACITY = 4096;

// Directories are POSIX paths without a trailing '/' ("/" for the root): they are handed to the
// engine as they are, and a '\' in them is a character of a folder's name.
struct BriskaState {
    HINSTANCE instance = 0;
    std::string modulePath;
    std::string launcherDir;
    std::string tempDir;  // the private directory everything is unpacked into
};
extern BriskaState briska;

// Exit statuses. The engine's own non-zero status is passed on; a signal N gives 128 + N.
constexpr int EXIT_INSTALLED = 0;
constexpr int EXIT_FAILED = 1;  // no or a bad package, the engine missing or failing

// How a run of the package ended.
struct Outcome {
    int exitCode = EXIT_INSTALLED;
    bool engineDenied = false;      // the engine could not be executed where it was unpacked
    std::vector<std::string> kept;  // without running the engine: the files left unpacked
};

// The prefix of the private directories the launcher unpacks into.
constexpr char PRIVATE_DIRECTORY_PREFIX[] = "briska";

int WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand);
// Unpacks into briska.tempDir and runs the engine. When `lastChance` is false, an engine that may
// not be executed there is not reported: the caller tries another directory. Without
// `runEngine` the checked files stay where they were unpacked and nothing is started.
Outcome unpackAndRun(bool lastChance, bool runEngine = true);

constexpr int EXIT_USAGE = 2;      // a bad command line
constexpr int EXIT_CANCELLED = 3;  // the user said no

// The command-line options (beyond the flow without arguments); their exit status.
int runOption(int argc, const char* const* argv);
// Removes what the engine recorded it installed; its exit status.
int uninstall();

// The directory of a POSIX path, without a trailing '/' ("/" for the root).
std::string directoryOf(const std::string& path);
// briska.tempDir + "/" + name, for the platform's file calls.
std::string inTempDir(const std::string& name);

// The texts of the string table: loadText gives "" for a missing text, showError shows nothing;
// a "%s" in the text is `argument`.
std::string loadText(UINT id);
void showError(UINT id, const std::string& argument = std::string());
bool expandLzFile(LPCSTR source, LPCSTR destination);

struct EngineEnd {
    enum How { Ended, NotStarted, Denied, Quit, Signalled } how = NotStarted;
    int exitCode = -1;  // Ended: the engine's status; Signalled: the launcher's signal
};
// Starts the engine with its one argument and waits for its end, serving the message queue. A
// termination signal ends the engine too before this returns.
EngineEnd runAndWait(const std::string& program, const std::string& argument);
BOOL progressDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void deleteListed(const std::vector<std::string>& paths);
// Deletes the engine's file, retrying while it is still in use, at a pace and a bounded number of times.
void deleteEngine(LPCSTR path);
