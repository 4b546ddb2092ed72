// The command-line options. Without arguments the launcher runs its flow; with them it lists,
// checks or unpacks its package, or uninstalls, and answers on the terminal.
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "launcher/briska.h"
#include "launcher/manifest.h"
#include "launcher/package_file.h"
#include "launcher/package_reader.h"
#include "platform/files.h"
#include "platform/program.h"
#include "resources/briska/briska_resources.h"

namespace {
constexpr char kUsage[] =
    "Usage: setup [OPTION]\n"
    "Installs Kestrova: without an option the setup asks where (headless, it installs under\n"
    "~/.local without asking) and says what it did.\n"
    "\n"
    "  --help          show this help and exit\n"
    "  --list          list the files in the package with their sizes and times\n"
    "  --check         check the package against its manifest (MANIFEST.B3)\n"
    "  --target DIR    unpack the package into DIR (checked) and start nothing\n"
    "  --uninstall     remove the files the setup installed (kestrova.ini stays)\n"
    "\n"
    "Exit status: 0 done, 1 failed, 2 bad command line, 3 cancelled, 128+N ended by signal N.\n";

// Reads every record of the launcher's own file, hashing it, and calls `each` with its header;
// false, with the reason on standard error, when the package cannot be read.
bool readPackage(Manifest* manifest, const std::function<void(const RecordHeader&)>& each) {
    HFILE file = _lopen(LiteralPath(briska.modulePath).c_str(), OF_READ);
    if (file == HFILE_ERROR) {
        std::fprintf(stderr, "setup: %s cannot be read\n", briska.modulePath.c_str());
        return false;
    }
    PackageFile input(file);
    PackageTrailer trailer;
    bool ok = ReadTrailer(input, &trailer) && trailer.packageOffset <= 0x7FFFFFFF &&
              trailer.recordCount > 0 &&
              input.SeekTo(static_cast<LONG>(trailer.packageOffset), SEEK_FROM_START);
    for (int i = 0; ok && i < trailer.recordCount; ++i) {
        RecordHeader header;
        ok = ReadRecordHeader(input, &header);
        if (!ok) break;
        ok = CopyNoted(manifest, header.name, input, header.storedSize, nullptr, true) == header.storedSize;
        if (ok) each(header);
    }
    if (ok && input.SeekTo(0, SEEK_FROM_START)) {
        LONG imageSize = static_cast<LONG>(trailer.packageOffset);
        ok = CopyNoted(manifest, "Setup.bin", input, imageSize, nullptr, true) == imageSize;
    }
    _lclose(file);
    if (!ok) std::fprintf(stderr, "setup: %s carries no whole package\n", briska.modulePath.c_str());
    return ok;
}

int list() {
    Manifest manifest;
    bool ok = readPackage(&manifest, [](const RecordHeader& header) {
        char when[32] = "-";
        std::time_t time = header.timeStamp;
        if (header.timeStamp != 0)
            std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", std::localtime(&time));
        std::printf("%12ld  %-19s  %s\n", static_cast<long>(header.storedSize), when, header.name);
    });
    return ok ? EXIT_INSTALLED : EXIT_FAILED;
}

int check() {
    Manifest manifest;
    int records = 0;
    if (!readPackage(&manifest, [&records](const RecordHeader&) { ++records; })) return EXIT_FAILED;
    if (!manifest.present) {
        std::fprintf(stderr, "setup: the package carries no manifest to check it against\n");
        return EXIT_FAILED;
    }
    if (std::string damaged = FirstMismatch(manifest); !damaged.empty()) {
        std::fprintf(stderr, "setup: %s differs from the package's manifest\n", damaged.c_str());
        return EXIT_FAILED;
    }
    std::printf("setup: the package and its %d files agree with the manifest\n", records);
    return EXIT_INSTALLED;
}

// Moves the unpacked files into `target`, each replacing a file of its name at once. A file of
// the user's that one replaces is swapped into the private directory: on a failure or a signal
// the files moved in go and those are put back, so `target` is as it was. The exit status.
int moveInto(const std::string& target, const std::vector<std::string>& files) {
    struct Move {
        std::string from;
        std::string into;
        bool swapped;  // the file it replaced is at `from`
    };
    std::vector<Move> moves;
    for (const std::string& file : files) {
        std::string name = file.substr(file.rfind('/') + 1);
        Move move = {file, LiteralPath(target + "/" + name), false};
        bool ok = platform::TerminationSignal() == 0;
        if (ok) move.swapped = FileExchange(file.c_str(), move.into.c_str());
        // Nothing of that name there (or a file system that cannot swap): a plain rename.
        if (ok && !move.swapped) ok = FileRename(file.c_str(), move.into.c_str());
        if (!ok) {
            for (auto done = moves.rbegin(); done != moves.rend(); ++done) {
                if (done->swapped) {
                    FileExchange(done->from.c_str(), done->into.c_str());
                } else {
                    FileRemove(done->into.c_str());
                }
            }
            if (int signal = platform::TerminationSignal()) return 128 + signal;
            showError(IDS_TARGET_FILE_NOT_PLACED, target + "/" + name);
            return EXIT_FAILED;
        }
        moves.push_back(move);
    }
    return EXIT_INSTALLED;
}

// Unpacked first into a private directory inside DIR, then renamed into place: two runs into one
// folder at once never write into each other's files, and a failure or a signal leaves DIR as it
// was.
int unpackTo(const char* dir) {
    std::string target = dir;
    while (target.size() > 1 && target.back() == '/') target.pop_back();
    // Each failure names the folder, so that the user knows which one to mend.
    if (!MakeDirectory(LiteralPath(target).c_str())) {
        showError(FileLastError() == FILE_ERROR_EXISTS ? IDS_TARGET_NOT_DIRECTORY : IDS_TARGET_NOT_MADE,
                  target);
        return EXIT_FAILED;
    }
    char made[PATH_CAPACITY];
    if (!CreatePrivateDirectory(LiteralPath(target).c_str(), PRIVATE_DIRECTORY_PREFIX, made, sizeof made)) {
        showError(IDS_TARGET_NOT_WRITABLE, target);
        return EXIT_FAILED;
    }
    briska.tempDir = made;
    Outcome outcome = unpackAndRun(true, false);
    std::vector<std::string> names;
    for (const std::string& file : outcome.kept) names.push_back(file.substr(file.rfind('/') + 1));
    if (outcome.exitCode == EXIT_INSTALLED) outcome.exitCode = moveInto(target, outcome.kept);
    RemoveDirectoryAndFiles(LiteralPath(briska.tempDir).c_str());
    // What runs killed here left behind: only the files this package unpacks, of runs gone.
    if (outcome.exitCode == EXIT_INSTALLED)
        RemoveAbandonedPrivateDirectories(LiteralPath(target).c_str(), PRIVATE_DIRECTORY_PREFIX, names);
    if (outcome.exitCode == EXIT_INSTALLED)
        std::printf("setup: the package is unpacked into %s\n", target.c_str());
    return outcome.exitCode;
}

int usageError(const char* what) {
    std::fprintf(stderr, "setup: %s\nTry 'setup --help' for more information.\n", what);
    return EXIT_USAGE;
}
}  // namespace

int runOption(int argc, const char* const* argv) {
    std::string option = argv[1];
    if (option == "--target") {
        if (argc != 3 || argv[2][0] == '\0') return usageError("--target needs one directory");
        return unpackTo(argv[2]);
    }
    if (argc > 2) return usageError(("too many arguments after " + option).c_str());
    if (option == "--help") {
        std::fputs(kUsage, stdout);
        return EXIT_INSTALLED;
    }
    if (option == "--list") return list();
    if (option == "--check") return check();
    if (option == "--uninstall") return uninstall();
    return usageError(("unknown option " + option).c_str());
}
