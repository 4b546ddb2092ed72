// Unpacks the package into the temporary directory, runs the setup engine, cleans up.
#include <string>
#include <vector>

#include "launcher/briska.h"
#include "launcher/package_reader.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "resources/briska/briska_resources.h"

namespace {
struct Unpacking {
    std::vector<std::string> cleanupList;
    HFILE package = HFILE_ERROR;
};

// Creates or truncates `path` with write permission, then opens it for binary writing.
HFILE createForWriting(const std::string& path) {
    HFILE made = _lcreat(path.c_str(), FA_NORMAL);
    if (made != HFILE_ERROR) _lclose(made);
    return _lopen(path.c_str(), OF_WRITE);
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

void failureExit(Unpacking& state) {
    if (state.package != HFILE_ERROR) _lclose(state.package);
    deleteListed(state.cleanupList);
    showError(IDS_INIT_FAILED);
}

// Writes one record's file (expanding "_VELDOR" and "~VELDOR" members); false on any failure.
bool unpackRecord(Unpacking& state, platform::FileSource& input, const RecordHeader& header) {
    // Names come from outside: only a plain file name may be joined to the directory.
    if (!IsPlainFileName(header.name)) return false;
    std::string tempDir = briska.tempDir.data();
    std::string full = tempDir + "\\" + header.name;
    HFILE out = createForWriting(full);
    if (out == HFILE_ERROR) return false;
    platform::FileSink output(out);
    LONG count = CopyBytes(input, header.storedSize, output);
    _lclose(out);
    if (count != header.storedSize) return false;

    NameClass nameClass = ClassifyRecordName(header.name);
    if (nameClass != NameClass::Plain) {
        char extension[_MAX_EXT];
        _splitpath(header.name, nullptr, nullptr, nullptr, extension);
        std::string dst = tempDir + "\\VELDOR" + extension;
        bool ok = expandLzFile(full.c_str(), dst.c_str());
        if (nameClass == NameClass::Expanded) {
            FileRemove(full.c_str());
        } else {
            applyStatus(full, header.timeStamp, true);
            state.cleanupList.push_back(full);
        }
        full = dst;
        // What a failed expansion wrote is in no list: it goes here.
        if (!ok) {
            FileRemove(dst.c_str());
            return false;
        }
    }
    applyStatus(full, header.timeStamp, false);
    state.cleanupList.push_back(full);
    return true;
}

// "Setup.bin": a copy of the launcher's program image, with the launcher file's time.
bool writeSetupBin(Unpacking& state, platform::FileSource& input, DWORD packageOffset) {
    if (!input.SeekTo(0, SEEK_FROM_START)) return false;
    std::string sb = std::string(briska.tempDir.data()) + "\\Setup.bin";
    HFILE out = createForWriting(sb);
    if (out == HFILE_ERROR) return false;
    platform::FileSink output(out);
    LONG count = CopyBytes(input, static_cast<LONG>(packageOffset), output);
    _lclose(out);
    if (count != static_cast<LONG>(packageOffset)) return false;
    state.cleanupList.push_back(sb);
    std::string oemModulePath = briska.modulePath.data();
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

void unpackAndRun() {
    Unpacking state;
    HWND progress = CreateDialog(briska.instance, MAKEINTRESOURCE(IDD_PROGRESS), 0, progressDlgProc);
    if (progress == 0) return failureExit(state);
    SetDlgItemText(progress, IDC_PROGRESS_TEXT, loadText(IDS_INITIALIZING).c_str());
    // Painted now: no message is dispatched until the engine runs.
    UpdateWindow(progress);

    state.package = _lopen(briska.modulePath.data(), OF_READ);
    if (state.package == HFILE_ERROR) return failureExit(state);
    platform::FileSource input(state.package);
    PackageTrailer trailer;
    if (!ReadTrailer(input, &trailer)) return failureExit(state);
    if (trailer.packageOffset > 0x7FFFFFFF ||
        !input.SeekTo(static_cast<LONG>(trailer.packageOffset), SEEK_FROM_START)) {
        return failureExit(state);
    }

    bool allRecordsDone = false;
    for (int i = 0; i < trailer.recordCount; ++i) {
        RecordHeader header;
        if (!ReadRecordHeader(input, &header)) break;
        if (!unpackRecord(state, input, header)) return failureExit(state);
        if (i == trailer.recordCount - 1) allRecordsDone = true;
    }
    if (!allRecordsDone) return failureExit(state);
    if (!writeSetupBin(state, input, trailer.packageOffset)) return failureExit(state);
    _lclose(state.package);
    state.package = HFILE_ERROR;

    std::string exe = std::string(briska.tempDir.data()) + "\\VELDOR.EXE";
    std::string commandLine;
    if (trailer.modeLetter == 'A') {
        commandLine = exe + " " + briska.tempDir.data();
    } else if (trailer.modeLetter == 'S') {
        commandLine = exe + " " + briska.launcherDir.data();
    } else {
        return failureExit(state);
    }
    DestroyWindow(progress);
    if (!runAndWait(commandLine.c_str())) showError(IDS_RUN_FAILED);
    deleteEngine(exe.c_str());
    deleteListed(state.cleanupList);
}
