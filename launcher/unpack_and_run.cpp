// Unpacks the package into the temporary directory, runs the setup engine, cleans up.
#include <string>
#include <vector>

#include "launcher/briska.h"
#include "launcher/manifest.h"
#include "launcher/package_file.h"
#include "launcher/package_reader.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/lzexpand.h"
#include "platform/program.h"
#include "platform/strings.h"
#include "resources/briska/briska_resources.h"

namespace {
struct Unpacking {
    std::vector<std::string> cleanupList;
    HFILE package = HFILE_ERROR;
    std::string engine = inTempDir("VELDOR.EXE");  // the unpacked file of that name, in any case
    Manifest manifest;
};

// Creates or truncates `path` with write permission, open for binary writing: the created file's
// own handle, not a second open of it (a file that can be created can be opened).
HFILE createForWriting(const std::string& path) {
    return _lcreat(path.c_str(), FA_NORMAL);
}

// Sets the last-write time (when the record carries one) and, when asked, clears the attributes.
void applyStatus(const std::string& path, LONG timeStamp, bool clearAttributes) {
    std::string oemPath = path;
    AnsiToOem(oemPath.c_str(), oemPath.data());
    FILESTATUS status;
    if (!GetFileStatus(oemPath.c_str(), &status)) return;
    if (timeStamp == 0 && (!clearAttributes || status.attribute == 0)) return;
    if (timeStamp != 0)
        UnixTimeToDosDateTime(static_cast<std::time_t>(timeStamp), &status.date, &status.time);
    if (clearAttributes) status.attribute = 0;
    SetFileStatus(oemPath.c_str(), &status);
}

// Everything unpacked so far is deleted; a signal ends the launcher without a box.
Outcome failureExit(Unpacking& state) {
    if (state.package != HFILE_ERROR) _lclose(state.package);
    deleteListed(state.cleanupList);
    if (int signal = platform::TerminationSignal()) return {128 + signal, false, {}};
    showError(IDS_INIT_FAILED);
    return {EXIT_FAILED, false, {}};
}

// A file that differs from the manifest: everything goes, and the box names the file.
Outcome damagedExit(Unpacking& state, const std::string& name) {
    _lclose(state.package);
    state.package = HFILE_ERROR;
    deleteListed(state.cleanupList);
    showError(IDS_DAMAGED, name);
    return {EXIT_FAILED, false, {}};
}

// Adds a completely written file to the list; the engine is whichever is called VELDOR.EXE.
void keep(Unpacking& state, const std::string& path, const std::string& name) {
    state.cleanupList.push_back(path);
    if (lstrcmpi(name.c_str(), "VELDOR.EXE") == 0) state.engine = path;
}

// The name a "_VELDOR" or "~VELDOR" record expands to: "VELDOR" and the stored extension.
std::string expandedName(const RecordHeader& header) {
    char extension[_MAX_EXT];
    _splitpath(header.name, nullptr, nullptr, nullptr, extension);
    return std::string("VELDOR") + extension;
}

// A "_VELDOR" record is expanded as it is read from the package: its stored bytes, which would be
// deleted right after the expansion, are never written (two creations and removals a member less).
bool expandRecord(Unpacking& state, platform::ByteSource& input, const RecordHeader& header) {
    std::string dstName = expandedName(header);
    std::string dst = inTempDir(dstName);
    OFSTRUCT of;
    HFILE out = LZOpenFile(dst.c_str(), &of, OF_CREATE | OF_WRITE);
    if (out == HFILE_ERROR) return false;
    platform::FileSink file(out);
    long written = 0;
    LONG count = ExpandNoted(&state.manifest, header.name, input, header.storedSize, file,
                             state.manifest.present, &written);
    LZClose(out);
    // What a failed expansion wrote is in no list: it goes here.
    if (count != header.storedSize || written < 0) {
        FileRemove(dst.c_str());
        return false;
    }
    applyStatus(dst, header.timeStamp, false);
    keep(state, dst, dstName);
    return true;
}

// Writes one record's file (expanding "_VELDOR" and "~VELDOR" members); false on any failure.
bool unpackRecord(Unpacking& state, platform::ByteSource& input, const RecordHeader& header) {
    // Names come from outside: only a plain file name may be joined to the directory.
    if (!IsPlainFileName(header.name)) return false;
    NameClass nameClass = ClassifyRecordName(header.name);
    if (nameClass == NameClass::Expanded) return expandRecord(state, input, header);
    std::string full = inTempDir(header.name);
    HFILE out = createForWriting(full);
    if (out == HFILE_ERROR) return false;
    platform::FileSink file(out);
    // Records are hashed once a manifest has come. The packer writes it first, so a package without
    // one is copied at the file system's speed (between files, in the kernel); a record before a
    // manifest stays unhashed, and that manifest then refuses the package.
    LONG count =
        CopyNoted(&state.manifest, header.name, input, header.storedSize, &file, state.manifest.present);
    _lclose(out);
    // A file cut short (a package that ends early, a signal) is in no list: it goes here, also
    // from a --target folder, which is not removed whole afterwards.
    if (count != header.storedSize) {
        FileRemove(full.c_str());
        return false;
    }

    if (nameClass == NameClass::ExpandedKept) {
        // The stored file stays beside its expansion until the end.
        std::string dstName = expandedName(header);
        std::string dst = inTempDir(dstName);
        bool ok = expandLzFile(full.c_str(), dst.c_str());
        applyStatus(full, header.timeStamp, true);
        keep(state, full, header.name);
        if (!ok) {
            FileRemove(dst.c_str());
            return false;
        }
        applyStatus(dst, header.timeStamp, false);
        keep(state, dst, dstName);
        return true;
    }
    applyStatus(full, header.timeStamp, false);
    keep(state, full, header.name);
    return true;
}

// "Setup.bin": a copy of the launcher's program image, with the launcher file's time.
bool writeSetupBin(Unpacking& state, platform::ByteSource& input, DWORD packageOffset) {
    if (!input.SeekTo(0, SEEK_FROM_START)) return false;
    std::string sb = inTempDir("Setup.bin");
    HFILE out = createForWriting(sb);
    if (out == HFILE_ERROR) return false;
    platform::FileSink file(out);
    LONG count = CopyNoted(&state.manifest, "Setup.bin", input, static_cast<LONG>(packageOffset), &file,
                           state.manifest.present);
    _lclose(out);
    if (count != static_cast<LONG>(packageOffset)) {
        FileRemove(sb.c_str());
        return false;
    }
    state.cleanupList.push_back(sb);
    std::string oemModulePath = LiteralPath(briska.modulePath);
    std::string oemSb = sb;
    AnsiToOem(oemModulePath.c_str(), oemModulePath.data());
    AnsiToOem(oemSb.c_str(), oemSb.data());
    FILESTATUS status;
    if (GetFileStatus(oemModulePath.c_str(), &status)) {
        status.attribute = 0;
        SetFileStatus(oemSb.c_str(), &status);
    }
    return true;
}
}  // namespace

Outcome unpackAndRun(bool lastChance, bool runEngine) {
    Unpacking state;
    HWND progress = CreateDialog(briska.instance, MAKEINTRESOURCE(IDD_PROGRESS), 0, progressDlgProc);
    if (progress == 0) return failureExit(state);
    SetDlgItemText(progress, IDC_PROGRESS_TEXT, loadText(IDS_INITIALIZING).c_str());
    // Painted now: no message is dispatched until the engine runs.
    UpdateWindow(progress);

    state.package = _lopen(LiteralPath(briska.modulePath).c_str(), OF_READ);
    if (state.package == HFILE_ERROR) return failureExit(state);
    PackageFile input(state.package);
    PackageTrailer trailer;
    if (!ReadTrailer(input, &trailer)) return failureExit(state);
    if (trailer.packageOffset > 0x7FFFFFFF ||
        !input.SeekTo(static_cast<LONG>(trailer.packageOffset), SEEK_FROM_START)) {
        return failureExit(state);
    }

    bool allRecordsDone = false;
    for (int i = 0; i < trailer.recordCount && platform::TerminationSignal() == 0; ++i) {
        RecordHeader header;
        if (!ReadRecordHeader(input, &header)) break;
        if (!unpackRecord(state, input, header)) return failureExit(state);
        if (i == trailer.recordCount - 1) allRecordsDone = true;
    }
    if (!allRecordsDone) return failureExit(state);
    if (!writeSetupBin(state, input, trailer.packageOffset)) return failureExit(state);
    // Nothing is installed from a package whose files differ from its manifest.
    if (std::string damaged = FirstMismatch(state.manifest); !damaged.empty()) {
        return damagedExit(state, damaged);
    }
    _lclose(state.package);
    state.package = HFILE_ERROR;
    if (!runEngine) {
        DestroyWindow(progress);
        return {EXIT_INSTALLED, false, state.cleanupList};
    }

    std::string argument;
    if (trailer.modeLetter == 'A') {
        argument = briska.tempDir;
    } else if (trailer.modeLetter == 'S') {
        argument = briska.launcherDir;
    } else {
        return failureExit(state);
    }
    DestroyWindow(progress);
    EngineEnd end = runAndWait(state.engine, argument);
    Outcome outcome;
    switch (end.how) {
        case EngineEnd::Ended:
            // An engine that ended by a signal of its own said nothing: the launcher does.
            if (end.exitCode > 128) showError(IDS_RUN_FAILED);
            outcome.exitCode = end.exitCode > 128 ? EXIT_FAILED : end.exitCode;
            break;
        case EngineEnd::Signalled: outcome.exitCode = 128 + end.exitCode; break;
        case EngineEnd::Denied:
            outcome.engineDenied = true;
            outcome.exitCode = EXIT_FAILED;
            if (lastChance) showError(IDS_RUN_FAILED);
            break;
        case EngineEnd::NotStarted:
        case EngineEnd::Quit:
            outcome.exitCode = EXIT_FAILED;
            showError(IDS_RUN_FAILED);
            break;
    }
    deleteEngine(state.engine.c_str());
    deleteListed(state.cleanupList);
    return outcome;
}