// Start-up: the launcher's own path and directory, and a private directory to unpack into.
#include <cstdlib>

#include "launcher/briska.h"
#include "platform/files.h"
#include "platform/program.h"
#include "resources/briska/briska_resources.h"

BriskaState briska;

namespace {

// Where the private directory may go, in order: the system's temporary directory, then, for a
// temporary directory that does not allow programs to run (mounted noexec), the user's runtime
// directory and cache.
std::vector<std::string> unpackParents() {
    std::vector<std::string> parents;
    char temp[PATH_CAPACITY];
    if (GetTempDirectory(temp, sizeof temp) > 0) parents.emplace_back(temp);
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && runtime[0] == '/')
        parents.emplace_back(runtime);
    std::string home = platform::HomeDirectory();
    while (!home.empty() && home.back() == '/') home.pop_back();
    if (*platform::HomeDirectory() != '\0') parents.push_back(home + "/.cache");
    return parents;
}

// The unpacked names are fixed ("VELDOR.EXE", "Setup.bin"), so they go into a fresh directory of
// our own, from mkdtemp alone: nothing can be planted under them there, and no number of names
// planted beside it can stop setup.
bool makePrivateTempDir(const std::string& parent) {
    char made[PATH_CAPACITY];
    if (!CreatePrivateDirectory(LiteralPath(parent).c_str(), PRIVATE_DIRECTORY_PREFIX, made, sizeof made))
        return false;
    briska.tempDir = made;
    return true;
}

int installFromPackage() {
    std::vector<std::string> parents = unpackParents();
    // Directories of launchers that were killed before they could clean up.
    for (const std::string& parent : parents)
        RemoveAbandonedPrivateDirectories(LiteralPath(parent).c_str(), PRIVATE_DIRECTORY_PREFIX);
    Outcome outcome{EXIT_FAILED, false, {}};
    bool deniedUnreported = false;  // the engine could not run, and no later place was tried
    for (std::size_t i = 0; i < parents.size(); ++i) {
        if (i > 0) MakeDirectory(LiteralPath(parents[i]).c_str());
        if (!makePrivateTempDir(parents[i])) {
            if (i > 0) continue;
            showError(IDS_INIT_FAILED);
            return EXIT_FAILED;
        }
        bool last = i + 1 == parents.size();
        outcome = unpackAndRun(last);
        RemoveDirectoryAndFiles(LiteralPath(briska.tempDir).c_str());
        if (!outcome.engineDenied) break;
        deniedUnreported = !last;
    }
    // The later places could not be written: the user hears why nothing was installed all the same.
    if (outcome.engineDenied && deniedUnreported) showError(IDS_RUN_FAILED);
    return outcome.exitCode;
}
}  // namespace

std::string directoryOf(const std::string& path) {
    std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    std::string dir = path.substr(0, slash);
    while (!dir.empty() && dir.back() == '/') dir.pop_back();
    return dir.empty() ? "/" : dir;
}

std::string inTempDir(const std::string& name) {
    return LiteralPath((briska.tempDir == "/" ? "" : briska.tempDir) + "/" + name);
}

int WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    briska.instance = instance;
    char modulePath[PATH_CAPACITY];
    GetModuleFileName(instance, modulePath, sizeof modulePath);
    briska.modulePath = modulePath;
    briska.launcherDir = directoryOf(briska.modulePath);
    if (platform::ProgramArgumentCount() > 1) {
        std::vector<const char*> argv(static_cast<std::size_t>(platform::ProgramArgumentCount()));
        for (std::size_t i = 0; i < argv.size(); ++i)
            argv[i] = platform::ProgramArgument(static_cast<int>(i));
        return runOption(static_cast<int>(argv.size()), argv.data());
    }
    return installFromPackage();
}
