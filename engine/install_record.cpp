#include "engine/install_record.h"

#include <algorithm>

#include "engine/whole_file.h"
#include "platform/files.h"
#include "platform/profile.h"
#include "platform/program.h"

namespace {
bool IsPlainPart(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('\\') == std::string_view::npos;
}

// Replaces the record at once (written beside it, then renamed), in its folder made already;
// false when it cannot.
bool WriteInstallRecord(const InstallRecord& record) {
    std::string text = "Product=" + record.product + "\n" + "Target=" + record.target + "\n";
    for (const std::string& file : record.files) text += "File=" + file + "\n";
    std::string path = InstallRecordPath();
    // Written whole under a name of this run's own, then renamed over the record.
    std::string partial;
    HFILE out = CreateFileBeside(LiteralPath(path).c_str(), &partial);
    if (out == HFILE_ERROR) return false;
    bool ok = _lwrite(out, text.data(), static_cast<UINT>(text.size())) == text.size();
    ok = _lclose(out) == 0 && ok && FileRename(partial.c_str(), LiteralPath(path).c_str());
    if (!ok) FileRemove(partial.c_str());
    return ok;
}

}  // namespace

bool IsSafeRelativePath(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    for (;;) {
        std::string_view::size_type slash = path.find('/');
        if (!IsPlainPart(path.substr(0, slash))) return false;
        if (slash == std::string_view::npos) return true;
        path.remove_prefix(slash + 1);
    }
}

std::string InstallRecordPath() {
    return std::string(platform::DataDirectory()) + "/installed-files";
}

bool ReadInstallRecord(InstallRecord* record) {
    std::string text;
    if (!ReadWholeFile(LiteralPath(InstallRecordPath()), &text)) return false;
    *record = InstallRecord();
    std::string_view rest = text;
    while (!rest.empty()) {
        std::string_view::size_type end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        if (line.substr(0, 8) == "Product=") {
            record->product = line.substr(8);
        } else if (line.substr(0, 7) == "Target=") {
            record->target = line.substr(7);
        } else if (line.substr(0, 5) == "File=" && IsSafeRelativePath(line.substr(5))) {
            record->files.emplace_back(line.substr(5));
        } else if (!line.empty()) {
            return false;
        }
    }
    return !record->target.empty() && record->target.front() == '/';
}

bool RecordInstalledFiles(const std::string& product, const std::string& target,
                          const std::vector<std::string>& installed) {
    // The lock is taken on the record's folder, which must be there first. It is the one the
    // settings files use; a holder stuck for seconds is not waited for, and the record is
    // written as it would be without the lock.
    if (!MakeDirectory(LiteralPath(platform::DataDirectory()).c_str())) return false;
    LockPrivateProfile(InstallRecordPath().c_str());
    InstallRecord record = {product, target, {}};
    for (const std::string& path : installed) record.files.push_back(path.substr(target.size() + 1));
    InstallRecord earlier;
    if (ReadInstallRecord(&earlier) && earlier.target == target) {
        for (const std::string& file : earlier.files)
            if (std::find(record.files.begin(), record.files.end(), file) == record.files.end())
                record.files.push_back(file);
    }
    bool written = WriteInstallRecord(record);
    UnlockPrivateProfile();
    return written;
}

void ForgetInstalledFiles(const InstallRecord& removed) {
    auto removeRecord = [] {
        FileRemove(LiteralPath(InstallRecordPath()).c_str());
        RemoveDirectory(LiteralPath(platform::DataDirectory()).c_str());
    };
    LockPrivateProfile(InstallRecordPath().c_str());
    InstallRecord now;
    if (!ReadInstallRecord(&now)) {
        removeRecord();  // gone already, or no longer one that can be read
    } else if (now.target == removed.target) {
        std::erase_if(now.files, [&removed](const std::string& file) {
            return std::find(removed.files.begin(), removed.files.end(), file) != removed.files.end();
        });
        if (now.files.empty()) {
            removeRecord();
        } else {
            WriteInstallRecord(now);
        }
    }
    // A record of another target is a later setup's, and stays.
    UnlockPrivateProfile();
}
