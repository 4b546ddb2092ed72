// Start-up: the launcher's own path and directory, and a private directory to unpack into.
#include "launcher/briska.h"
#include "platform/files.h"
#include "platform/strings.h"
#include "resources/briska/briska_resources.h"

BriskaState briska;

namespace {
// The unpacked names are fixed ("VELDOR.EXE", "Setup.bin"), so they go into a fresh directory of
// our own inside the system's temporary directory: nothing can be planted under them there.
bool makePrivateTempDir() {
    char name[TEMP_FILE_NAME_CAPACITY];
    // Without a temporary file there is no temporary directory: an empty name would put the
    // private directory at the root of the file system.
    if (GetTempFileName(0, "tst", 0, name) == 0) return false;
    FileRemove(name);
    std::array<char, PATH_CAPACITY> systemTemp = {};
    directoryOf(name, systemTemp);
    return CreatePrivateDirectory(systemTemp.data(), "briska", briska.tempDir.data(), PATH_CAPACITY) != FALSE;
}
}  // namespace

void directoryOf(LPCSTR path, std::array<char, PATH_CAPACITY>& out) {
    char drive[_MAX_DRIVE];
    char dir[_MAX_DIR];
    _splitpath(path, drive, dir, nullptr, nullptr);
    platform::CopyText(out, std::string(drive) + dir);
    int length = lstrlen(out.data());
    while (length > 0 && lstrcmp(out.data() + length - 1, "\\") == 0) out[--length] = '\0';
}

int WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    briska.instance = instance;
    GetModuleFileName(instance, briska.modulePath.data(), PATH_CAPACITY);
    directoryOf(briska.modulePath.data(), briska.launcherDir);
    if (!makePrivateTempDir()) {
        showError(IDS_INIT_FAILED);
        return 0;
    }
    unpackAndRun();
    RemoveDirectoryAndFiles(briska.tempDir.data());
    return 0;
}
