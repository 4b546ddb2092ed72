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
// Replaces the record at once (written beside it, then renamed); false when it cannot.
bool WriteInstallRecord(const InstallRecord& record);
// False when there is none, or a line cannot be read, or a file would lie outside the target.
bool ReadInstallRecord(InstallRecord* record);

// A relative path of plain names ("bin/kestrova"): no leading '/', no empty, "." or ".." part, no '\'.
bool IsSafeRelativePath(std::string_view path);
