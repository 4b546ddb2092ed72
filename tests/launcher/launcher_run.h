// Runs Briska's flow on a test package: in a child process of the test, with the platform's
// headless backend, unpacking into a directory the test watches.
#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tests/launcher/package_builder.h"
#include "tests/support/temp_directory.h"

struct FileEvent {
    enum Kind { Written, Deleted } kind;
    std::string name;
    bool operator==(const FileEvent&) const = default;
};

struct LaunchResult {
    int exitCode = -1;
    std::string errors;             // what the launcher printed on standard error
    std::string output;             // and on standard output
    std::vector<FileEvent> events;  // in the unpacking directory, in order
    double processorSeconds = 0;    // user and system time of the launcher's process
};

class LauncherFixture {
public:
    LauncherFixture();

    // Writes the package, then runs unpackAndRun with `tempDir` as the unpacking directory and
    // `launcherDir` as the launcher's directory.
    LaunchResult RunFlow(const TestPackage& package, const std::string& launcherDir = "/opt/kestrova");
    // Runs the real briska program with the package appended, with TMPDIR set to `systemTemp`.
    LaunchResult RunProgramFile(const TestPackage& package);

    // An engine (a shell script stored as "_VELDOR.EXE") that records its arguments and copies
    // what it finds beside itself into `snapshot`, keeping the files' times.
    Bytes SnapshotEngine() const;

    testsupport::TempDirectory temp;
    std::filesystem::path root = temp.path();  // everything of a test lives here
    testsupport::TempDirectory runtime;        // XDG_RUNTIME_DIR of the runs: their instance lock
    std::filesystem::path tempDir;             // the unpacking directory of RunFlow
    std::filesystem::path systemTemp;          // TMPDIR of RunProgramFile
    std::filesystem::path snapshot;            // what the snapshot engine saw
    std::filesystem::path launcherFile;
    std::string driverScript;            // a test driver script for the runs, when not empty
    std::vector<std::string> arguments;  // RunProgramFile's command line
    std::vector<std::string> wrapper;    // a command RunProgramFile runs the program under (a tracer)
    // Set (or, with no value, unset) in RunProgramFile's environment.
    std::vector<std::pair<std::string, std::optional<std::string>>> environment;
};

std::string ReadText(const std::filesystem::path& path);
Bytes ReadBytes(const std::filesystem::path& path);
std::vector<std::string> Listing(const std::filesystem::path& dir);  // sorted names
// Everything below a fixture's root, as paths relative to it, less the runs' own output files and
// the launcher's folder.
std::set<std::string> Tree(const std::filesystem::path& root);
