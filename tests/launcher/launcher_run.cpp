/*
 * Runs a launcher in a forked child and gathers its exit code, processor time, printed text and
 * directory events into a LaunchResult. RunFlow and RunProgramFile write the launcher file, then
 * hand RunChild a callable for the child: one calls unpackAndRun inside the copied test process,
 * the other replaces that process with the program file. The watch has to exist before the fork
 * and is drained after the wait, so the events of the whole run are queued by then. Environment
 * changes happen after the fork and leave the test process as it was.
 */
#include "tests/launcher/launcher_run.h"

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "launcher/briska.h"
#include "platform/program.h"
#include "platform/strings.h"
#include "resources/briska/briska_resources.h"

namespace fs = std::filesystem;

namespace {
// FlowWinMain has a fixed signature, so RunFlow passes its paths through these globals. They must
// be set before the fork, since the child works on its own copy of memory.
std::string flowPackage;
std::string flowTempDir;
std::string flowLauncherDir;

// Runs in the child only, so what it writes to `briska` does not carry over to the next run in the
// same test process.
int FlowWinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    briska.instance = instance;
    briska.modulePath = flowPackage;
    briska.launcherDir = flowLauncherDir;
    briska.tempDir = flowTempDir;
    return unpackAndRun(true).exitCode;
}

// The stream is a temporary, closed at the end of the statement. That matters for the launcher
// file: Linux refuses to execute a file that is still open for writing.
void WriteBytes(const fs::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<FileEvent> DrainEvents(int watch) {
    std::vector<FileEvent> events;
    // The records are read in place through an inotify_event pointer, hence the alignment.
    alignas(inotify_event) char buffer[64 * 1024];
    for (;;) {
        ssize_t n = read(watch, buffer, sizeof buffer);
        // The descriptor is non-blocking: an empty queue makes read return -1, which ends the loop
        // instead of hanging it.
        if (n <= 0) break;
        for (char* p = buffer; p < buffer + n;) {
            auto* e = reinterpret_cast<inotify_event*>(p);
            // Events without a name, such as those about the watched directory itself, have length
            // 0 and are left out.
            if (e->len > 0) {
                // A file renamed into the directory counts as written, just like one closed after
                // writing.
                if (e->mask & (IN_CLOSE_WRITE | IN_MOVED_TO)) events.push_back({FileEvent::Written, e->name});
                if (e->mask & IN_DELETE) events.push_back({FileEvent::Deleted, e->name});
            }
            // `len` includes the padding after the name, so a 16-byte header with a `len` of 16
            // moves on by 32 bytes.
            p += sizeof(inotify_event) + e->len;
        }
    }
    return events;
}

// Runs `child` in a new process with standard error going to a file; collects what happened.
template <class Child>
LaunchResult RunChild(const fs::path& root, const fs::path& watched, const std::string& runtime,
                      const std::string& driverScript, Child child) {
    LaunchResult result;
    // Close-on-exec keeps the descriptor out of the program that RunProgramFile starts.
    int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    inotify_add_watch(watch, watched.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO | IN_DELETE);
    fs::path errors = root / "stderr.txt";
    fs::path output = root / "stdout.txt";
    pid_t pid = fork();
    if (pid == 0) {
        // Both output files lie in `root`, beside the watched directory and not in it, so they add
        // no events. Truncation drops the text of an earlier run of the same fixture.
        int fd = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(fd, 2);
        close(fd);
        fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(fd, 1);
        close(fd);
        setenv("KESTROVA_BACKEND", "headless", 1);
        // The instance lock of a program is per user: runs side by side (ctest -j, other
        // checkouts of the same user) would find each other's and poke each other's windows.
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        if (driverScript.empty()) {
            // A script set in the test's own environment would otherwise reach the child.
            unsetenv("KESTROVA_DRIVER_SCRIPT");
        } else {
            setenv("KESTROVA_DRIVER_SCRIPT", driverScript.c_str(), 1);
        }
        // _exit skips the exit handlers and static destructors inherited from the test process,
        // which must run only in the parent.
        _exit(child());
    }
    int status = 0;
    rusage usage{};
    // wait4 reports the usage of this one child, where RUSAGE_CHILDREN would add up earlier runs
    // too.
    wait4(pid, &status, 0, &usage);
    result.processorSeconds = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
                              (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    // Death by a signal is reported the way a shell does it: signal 9 gives 137.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.errors = ReadText(errors);
    result.output = ReadText(output);
    result.events = DrainEvents(watch);
    close(watch);
    return result;
}
}  // namespace

LauncherFixture::LauncherFixture() {
    // `root` is already set by its initializer in the class. The directories must exist before a
    // run, because a watch can't be put on a missing one.
    tempDir = root / "unpack";
    systemTemp = root / "tmp";
    snapshot = root / "snapshot";
    launcherFile = root / "launcher" / "setup";
    for (const fs::path& dir : {tempDir, systemTemp, snapshot / "files", launcherFile.parent_path()})
        fs::create_directories(dir);
}

// The script writes the argument count and first argument as, for instance, "1|/some/path", then
// the octal mode of its own directory, then copies the files there, itself included. The results
// go to `snapshot`, outside the unpacking directory, so they cause no events in it.
Bytes LauncherFixture::SnapshotEngine() const {
    return TextBytes(
        "#!/bin/sh\n"
        "here=$(dirname \"$0\")\n"
        "printf '%s|%s' \"$#\" \"$1\" > '" +
        (snapshot / "args").string() +
        "'\n"
        "stat -c %a \"$here\" > '" +
        (snapshot / "mode").string() +
        "'\n"
        "cp -p \"$here\"/* '" +
        (snapshot / "files").string() + "'\n");
}

LaunchResult LauncherFixture::RunFlow(const TestPackage& package, const std::string& launcherDir) {
    WriteBytes(launcherFile, BuildLauncherFile(package));
    flowPackage = launcherFile.string();
    flowTempDir = tempDir.string();
    flowLauncherDir = launcherDir;
    return RunChild(root, tempDir, runtime.path(), driverScript, [] {
        // Writable storage, as argv elements are not const. The flow sees a program name and no
        // arguments.
        char name[] = "briska";
        char* argv[] = {name, nullptr};
        return platform::RunProgram(1, argv, BriskaResources(), FlowWinMain);
    });
}

LaunchResult LauncherFixture::RunProgramFile(const TestPackage& package) {
    // Works on a copy, so the caller's package keeps its image. The trailer's offset and a
    // manifest are then computed from the real program.
    TestPackage withProgram = package;
    withProgram.image = ReadBytes(BRISKA_PROGRAM);
    WriteBytes(launcherFile, BuildLauncherFile(withProgram));
    // Others may run it too: a test may run it as an unprivileged user.
    fs::permissions(launcherFile, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                      fs::perms::others_read | fs::perms::others_exec);
    std::string program = launcherFile.string();
    std::string tmp = systemTemp.string();
    return RunChild(root, systemTemp, runtime.path(), driverScript, [&] {
        setenv("TMPDIR", tmp.c_str(), 1);
        // Applied after RunChild's settings and TMPDIR, so an entry here can override or remove
        // those as well.
        for (const auto& [name, value] : environment) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
        // The wrapper comes first: wrapper {"tracer", "-f"} and arguments {"x"} give: tracer -f
        // <launcherFile> x. The pointers refer to strings that outlive the exec call.
        std::vector<char*> argv;
        for (std::string& word : wrapper) argv.push_back(word.data());
        argv.push_back(program.data());
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        // Reached only when execvp fails; 127 is the shell's code for a command not found.
        return 127;
    });
}

// A file that can't be opened gives an empty string, not an error.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

Bytes ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> Listing(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    // directory_iterator promises no order, so sorting makes the result comparable.
    std::sort(names.begin(), names.end());
    return names;
}

std::set<std::string> Tree(const fs::path& root) {
    std::set<std::string> paths;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        std::string relative = fs::relative(entry.path(), root).string();
        // The two output files are matched only directly under `root`; "snapshot/files/stderr.txt"
        // would stay. The last test is a prefix match, so it drops "launcher", "launcher/setup"
        // and any other path beginning that way.
        if (relative != "stderr.txt" && relative != "stdout.txt" && relative.rfind("launcher", 0) != 0)
            paths.insert(relative);
    }
    return paths;
}
