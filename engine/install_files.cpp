// Expanding the script's files into the target directory.
#include "engine/desktop_entry.h"
#include "engine/engine.h"
#include "platform/files.h"
#include "platform/lzexpand.h"

namespace {
bool WriteWholeFile(const std::string& path, const std::string& bytes) {
    HFILE file = _lcreat(path.c_str(), 0);
    if (file == HFILE_ERROR) return false;
    bool ok = _lwrite(file, bytes.data(), static_cast<UINT>(bytes.size())) == bytes.size();
    return _lclose(file) == 0 && ok;
}

// A desktop entry is expanded first, then rewritten in place before it is renamed into place.
bool NameInstalledPrograms(const std::string& partial, const SetupScript& script, const std::string& target) {
    std::string entry;
    return ReadWholeFile(partial, &entry) &&
           WriteWholeFile(partial, EntryWithProgramPaths(entry, script, target));
}

// Each file is written beside its place and renamed over it, so a running program or an
// earlier version is replaced whole or not at all.
bool InstallOne(const InstallFile& file, const SetupScript& script, const std::string& sourceDir,
                const std::string& target) {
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
              (!file.desktopEntry || NameInstalledPrograms(partial, script, target)) &&
              FileRename(partial.c_str(), destination.c_str());
    if (!ok) FileRemove(partial.c_str());
    return ok;
}
}  // namespace

std::string InstallFiles(const SetupScript& script, const std::string& sourceDir, const std::string& target) {
    for (const InstallFile& file : script.files) {
        if (!InstallOne(file, script, sourceDir, target)) return file.source;
    }
    return std::string();
}

bool ReadWholeFile(const std::string& path, std::string* out) {
    constexpr std::size_t kLargest = 4 * 1024 * 1024;
    HFILE file = _lopen(path.c_str(), OF_READ);
    if (file == HFILE_ERROR) return false;
    out->clear();
    char buffer[4096];
    UINT n;
    while ((n = _lread(file, buffer, sizeof buffer)) != 0 && n != static_cast<UINT>(-1) &&
           out->size() < kLargest) {
        out->append(buffer, n);
    }
    _lclose(file);
    return n == 0;
}
