// Expanding the script's files into the target directory.
#include <algorithm>

#include "engine/desktop_entry.h"
#include "engine/engine.h"
#include "engine/whole_file.h"
#include "platform/files.h"
#include "platform/lzexpand.h"
#include "platform/program.h"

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

bool Exists(const std::string& path) {
    FILESTATUS status;
    return GetFileStatus(LiteralPath(path).c_str(), &status) != FALSE;
}

// The directories above `destination` that are not there yet, outermost first.
void NoteMissingDirectories(const std::string& destination, std::vector<std::string>* missing) {
    for (std::string::size_type slash = destination.find('/', 1); slash != std::string::npos;
         slash = destination.find('/', slash + 1)) {
        std::string dir = destination.substr(0, slash);
        if (std::find(missing->begin(), missing->end(), dir) == missing->end() && !Exists(dir))
            missing->push_back(dir);
    }
}

// Expands one file beside its place, under a name of this run's own ("<destination>.XXXXXX.part",
// kept in `partial`): two setups into one folder at once never write into each other's file.
bool ExpandBeside(const InstallFile& file, const SetupScript& script, const std::string& sourceDir,
                  const std::string& target, const std::string& destination, std::string* partial) {
    std::string source = LiteralPath(sourceDir + "/" + file.source);
    if (!MakeDirectory(LiteralPath(destination.substr(0, destination.rfind('/'))).c_str())) return false;
    OFSTRUCT ofSource;
    HFILE from = LZOpenFile(source.c_str(), &ofSource, OF_READ);
    if (from == HFILE_ERROR) return false;
    HFILE to = CreateFileBeside(LiteralPath(destination).c_str(), partial);
    if (to == HFILE_ERROR) {
        LZClose(from);
        return false;
    }
    LONG written = LZCopy(from, to);
    LZClose(from);
    LZClose(to);
    bool ok = written >= 0 && (!file.program || MarkProgram(partial->c_str())) &&
              (!file.desktopEntry || NameInstalledPrograms(*partial, script, target));
    if (!ok) {
        FileRemove(partial->c_str());
        partial->clear();
    }
    return ok;
}

// Takes back what this run wrote: the expanded files, the new files and the new directories.
void RollBack(const std::vector<std::string>& partials, const std::vector<std::string>& created,
              const std::vector<std::string>& missingDirs) {
    for (const std::string& partial : partials) FileRemove(partial.c_str());
    for (const std::string& path : created) FileRemove(LiteralPath(path).c_str());
    for (auto dir = missingDirs.rbegin(); dir != missingDirs.rend(); ++dir)
        RemoveDirectory(LiteralPath(*dir).c_str());
}
}  // namespace

// Every file is expanded beside its place first and renamed over it only once all of them are
// there, so a run that stops halfway (a file missing, a full disk, a signal) takes back what it
// wrote and leaves an earlier version whole; a running program is replaced whole or not at all.
std::string InstallFiles(const SetupScript& script, const std::string& sourceDir, const std::string& target,
                         std::vector<std::string>* installed) {
    std::vector<std::string> destinations;
    std::vector<std::string> partials;  // each destination's expanded file, as the file calls name it
    std::vector<std::string> missingDirs;
    for (const InstallFile& file : script.files) {
        std::string destination = target + "/" + file.destination;
        NoteMissingDirectories(destination, &missingDirs);
        std::string partial;
        if (platform::TerminationSignal() != 0 ||
            !ExpandBeside(file, script, sourceDir, target, destination, &partial)) {
            RollBack(partials, {}, missingDirs);
            return file.source;
        }
        destinations.push_back(destination);
        partials.push_back(partial);
    }
    std::vector<std::string> created;
    for (std::size_t i = 0; i < destinations.size(); ++i) {
        bool existed = Exists(destinations[i]);
        if (!FileRename(partials[i].c_str(), LiteralPath(destinations[i]).c_str())) {
            RollBack(
                std::vector<std::string>(partials.begin() + static_cast<std::ptrdiff_t>(i), partials.end()),
                created, missingDirs);
            return script.files[i].source;
        }
        if (!existed) created.push_back(destinations[i]);
    }
    if (installed) *installed = destinations;
    return std::string();
}
