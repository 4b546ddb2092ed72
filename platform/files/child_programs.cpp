// WinExec and GetModuleUsage: programs started as child processes, known by instance handles.
#include <signal.h>
#include <spawn.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/files/posix_path.h"

extern char** environ;

namespace {
// Instance handles of children are kFirstInstance + their index here.
constexpr UINT kFirstInstance = 32;

struct Child {
    pid_t pid = 0;
    bool ended = false;
    int exitCode = -1;  // once ended: the exit code, or 128 + the signal
};
std::vector<Child> children;

UINT ErrorCodeOf(int error) {
    switch (error) {
        case ENOENT: return WINEXEC_FILE_NOT_FOUND;
        case ENOTDIR: return WINEXEC_PATH_NOT_FOUND;
        case EACCES:
        case EPERM:
        case EISDIR: return WINEXEC_ACCESS_DENIED;
        case ENOEXEC: return WINEXEC_INVALID_EXE;
        case ENOMEM: return WINEXEC_OUT_OF_MEMORY;
        default: return WINEXEC_INVALID_EXE;
    }
}

bool NamedExe(const std::string& path) {
    return path.size() > 4 && strcasecmp(path.c_str() + path.size() - 4, ".EXE") == 0;
}

// Returns 0 when the program may be started, else a WinExec error code.
UINT MakeRunnable(const std::string& program) {
    struct stat st;
    if (stat(program.c_str(), &st) != 0) {
        if (errno != ENOENT) return ErrorCodeOf(errno);
        std::string::size_type slash = program.rfind('/');
        std::string dir = slash == std::string::npos ? "." : program.substr(0, slash);
        return stat(dir.empty() ? "/" : dir.c_str(), &st) == 0 ? WINEXEC_FILE_NOT_FOUND
                                                               : WINEXEC_PATH_NOT_FOUND;
    }
    if (!S_ISREG(st.st_mode)) return WINEXEC_ACCESS_DENIED;
    if ((st.st_mode & S_IXUSR) == 0 && NamedExe(program) &&
        chmod(program.c_str(), (st.st_mode & 07777) | S_IXUSR) != 0) {
        return ErrorCodeOf(errno);
    }
    // Asked before the start: a file system mounted noexec refuses here (EACCES), while a start
    // that fails in the child is not reported by every posix_spawn (the sanitizers' is one).
    if (access(program.c_str(), X_OK) != 0) return ErrorCodeOf(errno);
    return 0;
}

void OnChildEnded(int) {}

// A caught SIGCHLD interrupts the message wait of whoever polls a child's use count, so that
// the child's end is seen at once rather than at the next poll.
void InterruptWaitsWhenChildrenEnd() {
    static const bool caught = [] {
        struct sigaction action {};
        action.sa_handler = OnChildEnded;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART | SA_NOCLDSTOP;
        return sigaction(SIGCHLD, &action, nullptr) == 0;
    }();
    (void)caught;
}

// Starts `program` (a POSIX path) with the given arguments; an instance handle or an error code.
UINT Spawn(std::string program, const std::string* argument) {
    if (program.empty()) return WINEXEC_FILE_NOT_FOUND;
    if (UINT error = MakeRunnable(program)) return error;
    std::string copy = argument ? *argument : std::string();
    std::vector<char*> argv{program.data()};
    if (argument) argv.push_back(copy.data());
    argv.push_back(nullptr);
    if (children.size() >= 0xFFFF - kFirstInstance) return WINEXEC_OUT_OF_MEMORY;
    InterruptWaitsWhenChildrenEnd();
    pid_t pid = 0;
    int error = posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (error != 0) return ErrorCodeOf(error);
    children.push_back({pid, false, -1});
    return kFirstInstance + static_cast<UINT>(children.size() - 1);
}

Child* ChildOf(HINSTANCE instance) {
    if (instance < kFirstInstance || instance - kFirstInstance >= children.size()) return nullptr;
    return &children[instance - kFirstInstance];
}
}  // namespace

UINT WinExec(LPCSTR commandLine, UINT) {
    std::string line = platform::files::PosixPath(commandLine);
    std::string::size_type blank = line.find(' ');
    if (blank == std::string::npos) return Spawn(line, nullptr);
    std::string argument = std::string(commandLine).substr(blank + 1);
    return Spawn(line.substr(0, blank), &argument);
}

UINT WinExecWithArgument(LPCSTR program, LPCSTR argument, UINT) {
    std::string copy = argument ? argument : "";
    return Spawn(platform::files::PosixPath(program), &copy);
}

int GetModuleUsage(HINSTANCE instance) {
    Child* child = ChildOf(instance);
    if (child == nullptr || child->ended) return 0;
    int status = 0;
    pid_t result = waitpid(child->pid, &status, WNOHANG);
    if (result == 0) return 1;
    if (result < 0 && errno == EINTR) return 1;
    child->ended = true;
    if (result == child->pid)
        child->exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return 0;
}

int GetModuleExitCode(HINSTANCE instance) {
    Child* child = ChildOf(instance);
    return child && child->ended ? child->exitCode : -1;
}

BOOL EndModule(HINSTANCE instance, BOOL force) {
    Child* child = ChildOf(instance);
    if (child == nullptr || child->ended) return FALSE;
    return kill(child->pid, force ? SIGKILL : SIGTERM) == 0;
}
