// What the engine installed, kept so that `setup --uninstall` removes exactly those files: the
// file "installed-files" in the data directory (~/.local/share/kestrova), lines
//
//   Product=Kestrova
//   Target=/home/user/.local
//   File=bin/kestrova              one line per installed file, relative to the target
//
// Shared by the engine, which writes it, and the launcher, which reads it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct InstallRecord {
    std::string product;
    std::string target;              // an absolute path
    std::vector<std::string> files;  // relative to the target
};

std::string InstallRecordPath();
// False when there is none, or a line cannot be read, or a file would lie outside the target.
bool ReadInstallRecord(InstallRecord* record);
// Records the files a setup installed into `target` (full paths below it), keeping those that an
// earlier setup into that target recorded and this one did not replace. The read and the write
// are one step under the record's lock: a setup running at the same time loses none of its files.
// False when the record cannot be written.
bool RecordInstalledFiles(const std::string& product, const std::string& target,
                          const std::vector<std::string>& installed);
// Takes the files an uninstall removed out of the record under the same lock, and removes the
// record once it lists no more: files a setup recorded meanwhile stay recorded.
void ForgetInstalledFiles(const InstallRecord& removed);

// A relative path of plain names ("bin/kestrova"): no leading '/', no empty, "." or ".." part, no '\'.
bool IsSafeRelativePath(std::string_view path);
