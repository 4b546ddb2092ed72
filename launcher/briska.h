// Briska, the setup launcher: its process-wide state and its operations.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/types.h"
#include "platform/window.h"

constexpr int PATH_CAPACITY = 260;

struct BriskaState {
    HINSTANCE instance = 0;
    std::array<char, PATH_CAPACITY> modulePath = {};
    std::array<char, PATH_CAPACITY> launcherDir = {};
    std::array<char, PATH_CAPACITY> tempDir = {};
};
extern BriskaState briska;

int WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand);
void unpackAndRun();

// Drive and directory of `path` joined again, every trailing backslash removed.
void directoryOf(LPCSTR path, std::array<char, PATH_CAPACITY>& out);
// The texts of the string table: loadText gives "" for a missing text, showError shows nothing.
std::string loadText(UINT id);
void showError(UINT id);
bool expandLzFile(LPCSTR source, LPCSTR destination);
bool runAndWait(LPCSTR commandLine);
BOOL progressDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void deleteListed(const std::vector<std::string>& paths);
// Deletes the engine's file, retrying while it is still in use, at a pace and a bounded number of times.
void deleteEngine(LPCSTR path);
