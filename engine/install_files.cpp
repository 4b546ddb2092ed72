// Expanding the script's files into the target directory.
#include "engine/engine.h"
#include "platform/files.h"
#include "platform/lzexpand.h"

namespace {
// Each file is written beside its place and renamed over it, so a running program or an
// earlier version is replaced whole or not at all.
bool InstallOne(const InstallFile& file, const std::string& sourceDir, const std::string& target) {
    std::string source = sourceDir + "\\" + file.source;
    std::string destination = target + "/" + file.destination;
    std::string partial = destination + ".part";
    if (!MakeDirectory(destination.substr(0, destination.rfind('/')).c_str())) return false;

    OFSTRUCT ofSource;
    OFSTRUCT ofPartial;
    HFILE from = LZOpenFile(source.c_str(), &ofSource, OF_READ);
    if (from == HFILE_ERROR) return false;
    HFILE to = LZOpenFile(partial.c_str(), &ofPartial, OF_CREATE | OF_WRITE);
    if (to == HFILE_ERROR) {
        LZClose(from);
        return false;
    }
    LONG written = LZCopy(from, to);
    LZClose(from);
    LZClose(to);
    bool ok = written >= 0 && (!file.program || MarkProgram(partial.c_str())) &&
              FileRename(partial.c_str(), destination.c_str());
    if (!ok) FileRemove(partial.c_str());
    return ok;
}
}  // namespace

std::string InstallFiles(const SetupScript& script, const std::string& sourceDir, const std::string& target) {
    for (const InstallFile& file : script.files) {
        if (!InstallOne(file, sourceDir, target)) return file.source;
    }
    return std::string();
}
