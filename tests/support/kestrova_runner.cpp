/*
 * Sets up a private directory, starts the program in it as a child process and collects what it
 * leaves behind. The setters record choices or write files, and Start turns them into environment,
 * descriptors and command prefixes, so they have to be called before it. Finish waits for the
 * child, ends it at the deadline and gathers exit code and output; Run and RunReleasing join the
 * two. The functions at the end search a parsed dump for windows, controls and menu items, and
 * return references into that dump, which must therefore stay alive while they are used.
 */
#include "tests/support/kestrova_runner.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "tests/support/exec_words.h"

namespace kestrovatest {

namespace {

// Returned by reference when a search finds nothing: its text is empty, its number 0 and its kind
// Null, so a test can go on reading fields from it.
const JsonValue kMissing;

// The cast matters because tolower is undefined for negative values other than EOF, which a plain
// char above 0x7F can be.
std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Searches depth first. An entry with "items" is a submenu: it is descended into, and its own id
// is not compared.
const JsonValue* FindMenuItem(const JsonValue& items, int id) {
    for (const JsonValue& item : items.items) {
        if (item.Has("items")) {
            if (const JsonValue* found = FindMenuItem(item["items"], id)) return found;
        } else if (item.Has("id") && item["id"].Int() == id) {
            return &item;
        }
    }
    return nullptr;
}

}  // namespace

// A line counts as a message box when it contains ": " and does not start with one of the two
// prefixes used for other output.
std::vector<std::string> RunResult::MessageBoxes() const {
    std::vector<std::string> lines;
    std::istringstream in(errors);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("driver:", 0) == 0 || line.rfind("help:", 0) == 0) continue;
        if (line.find(": ") != std::string::npos) lines.push_back(line);
    }
    return lines;
}

// Both paths are built from dir_, which works because dir_ is declared ahead of them and so is
// constructed first.
Kestrova::Kestrova() : errorsPath_(dir_.File("stderr.txt")), outputPath_(dir_.File("stdout.txt")) {}

Kestrova::Kestrova(const testsupport::ScriptedServer& server, Service service) : Kestrova() {
    // The closed port lives in a member, so it stays reserved for as long as this object does.
    std::uint16_t closed = otherService_.emplace().port();
    if (service == Service::Finger)
        UseServices(server.port(), closed);
    else
        UseServices(closed, server.port());
}

void Kestrova::UseServices(std::uint16_t fingerPort, std::uint16_t whoisPort) {
    services_ = testsupport::WriteServicesFile(dir_, fingerPort, whoisPort);
}

// The directory sits where the program looks once Start has pointed XDG_CONFIG_HOME at dir_. The
// result of mkdir is not checked, so a second call simply finds the directory there and rewrites
// the file.
void Kestrova::WriteSettings(const std::string& ini) {
    std::string config = dir_.File("kestrova");
    ::mkdir(config.c_str(), 0700);
    testsupport::WriteFileBytes(config + "/kestrova.ini", ini);
}

std::string Kestrova::Settings() const {
    return testsupport::ReadFileBytes(dir_.File("kestrova/kestrova.ini"));
}

// Section and key are compared without regard to case, and the first match wins. The value is
// everything after the first equals sign, minus a trailing carriage return: "Left=12\r" gives
// "12".
std::string Kestrova::SettingValue(const std::string& section, const std::string& key) const {
    std::istringstream in(Settings());
    std::string line;
    bool inSection = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line.front() == '[') {
            inSection = Lower(line) == "[" + Lower(section) + "]";
            continue;
        }
        std::size_t equals = line.find('=');
        if (inSection && equals != std::string::npos && Lower(line.substr(0, equals)) == Lower(key))
            return line.substr(equals + 1);
    }
    return "";
}

constexpr uid_t NOBODY = 65534;

void Kestrova::Chown(const std::string& path) {
    // lchown changes a symbolic link itself and not the file it points to.
    if (::lchown(path.c_str(), NOBODY, NOBODY) != 0)
        throw std::runtime_error("cannot hand " + path + " to nobody");
}

void Kestrova::RunAsNobody() {
    asNobody_ = true;
    Chown(dir_.path());
}

// Takes effect in the child at the next Start; the test process keeps its own environment. If a
// name is given twice, the later value wins.
void Kestrova::SetEnvironment(const std::string& name, const std::string& value) {
    environment_.emplace_back(name, value);
}

void Kestrova::UseHostsFile(const std::string& hosts) {
    hostsPath_ = dir_.File("hosts");
    testsupport::WriteFileBytes(hostsPath_, hosts);
}

// After the fork the parent returns at once with the child's id, while the child sets itself up
// and becomes the program. Setting variables after the fork keeps them out of the test process.
pid_t Kestrova::Start(const std::vector<std::string>& arguments, const std::string& script) {
    std::string scriptPath = dir_.File("script.txt");
    testsupport::WriteFileBytes(scriptPath, script);
    int pipeEnds[2] = {-1, -1};
    // Close-on-exec keeps the pipe's original descriptors out of the program, which holds just the
    // dup2 copy on descriptor 1, where the flag is cleared.
    if (outputToPipe_ && pipe2(pipeEnds, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
    pid_t pid = fork();
    if (pid != 0) {
        if (outputToPipe_) {
            close(pipeEnds[1]);
            // Non-blocking, so that Finish can empty the pipe between two looks at the child
            // without getting stuck in read.
            fcntl(pipeEnds[0], F_SETFL, O_NONBLOCK);
            outputFd_ = pipeEnds[0];
        }
        return pid;
    }

    setenv("KESTROVA_BACKEND", "headless", 1);
    setenv("XDG_CONFIG_HOME", dir_.path().c_str(), 1);
    setenv("XDG_RUNTIME_DIR", dir_.path().c_str(), 1);
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
    if (!script.empty())
        setenv("KESTROVA_DRIVER_SCRIPT", scriptPath.c_str(), 1);
    else
        unsetenv("KESTROVA_DRIVER_SCRIPT");
    if (!services_.empty()) setenv("KESTROVA_SERVICES", services_.c_str(), 1);
    // Applied last, so a test's own values override the ones set above.
    for (const auto& [name, value] : environment_) setenv(name.c_str(), value.c_str(), 1);
    // Opened before the switch to nobody: the program writes through the inherited descriptors and
    // needs no access of its own to these files, which have mode 0600.
    int errors = open(errorsPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int output = open(outputPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int nothing = open("/dev/null", O_RDWR);
    dup2(nothing, 0);
    dup2(outputToPipe_ ? pipeEnds[1] : output, 1);
    dup2(errors, 2);
    if (chdir(dir_.path().c_str()) != 0) _exit(120);
    // Each prefix runs the next: its own /etc/hosts first, then the unprivileged user.
    std::vector<std::string> copies;
    // In the shell command "$0" is the hosts file and "$@" the rest of the words. The mount comes
    // before setpriv because it needs the privileges that setpriv gives up, and the && keeps the
    // program from running with the machine's file if it fails.
    if (!hostsPath_.empty())
        copies = {"unshare", "-m", "sh", "-c", "mount --bind \"$0\" /etc/hosts && exec \"$@\"", hostsPath_};
    if (asNobody_)
        copies.insert(copies.end(), {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
    copies.push_back(KESTROVA_BINARY);
    copies.insert(copies.end(), arguments.begin(), arguments.end());
    testsupport::ExecWords(copies);
}

// Polls every 5 milliseconds instead of blocking in waitpid, so that it can watch the deadline and
// keep the pipe drained; a program facing a full pipe would stop in write and not end.
RunResult Kestrova::Finish(pid_t pid, int timeoutSeconds) {
    RunResult result;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    int status = 0;
    auto drainOutput = [&] {
        char buffer[4096];
        ssize_t n;
        while (outputFd_ >= 0 && (n = read(outputFd_, buffer, sizeof buffer)) > 0)
            result.output.append(buffer, static_cast<std::size_t>(n));
    };
    auto finishOutput = [&] {
        if (outputFd_ < 0) {
            result.output = testsupport::ReadFileBytes(outputPath_);
            return;
        }
        drainOutput();
        close(outputFd_);
        // Marks the pipe as gone, so a later drain does not read from a closed descriptor.
        outputFd_ = -1;
    };
    while (true) {
        drainOutput();
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(pid, SIGKILL);
            // Reaps the killed child. The exit code keeps its initial -1 on this path.
            waitpid(pid, &status, 0);
            result.errors = testsupport::ReadFileBytes(errorsPath_);
            finishOutput();
            return result;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Death by a signal also gives -1.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.errors = testsupport::ReadFileBytes(errorsPath_);
    finishOutput();
    return result;
}

RunResult Kestrova::Run(const std::vector<std::string>& arguments, const std::string& script,
                        int timeoutSeconds) {
    return Finish(Start(arguments, script), timeoutSeconds);
}

RunResult Kestrova::RunReleasing(const std::vector<std::string>& arguments, const std::string& script,
                                 testsupport::ScriptedServer& server,
                                 const std::vector<std::string>& releaseAfter, int timeoutSeconds) {
    pid_t pid = Start(arguments, script);
    for (const std::string& name : releaseAfter) {
        // A dump that does not come ends the releases, but Finish still collects the result. The
        // timeout applies to each wait afresh, and once more to Finish.
        if (!WaitForDump(name, timeoutSeconds)) break;
        server.Release();
    }
    return Finish(pid, timeoutSeconds);
}

JsonValue Kestrova::Dump(const std::string& name) const {
    std::string text = testsupport::ReadFileBytes(DumpPath(name));
    // Names the dump in the error, where the parser would merely report an unexpected end.
    if (text.empty()) throw std::runtime_error("no dump " + name);
    return ParseJson(text);
}

bool Kestrova::WaitForDump(const std::string& name, int timeoutSeconds) const {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    // The driver renames a dump into its place once it is written and closed.
    while (access(DumpPath(name).c_str(), F_OK) != 0) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

const JsonValue& MainWindowOf(const JsonValue& dump) {
    for (const JsonValue& w : dump["windows"].items)
        if (w["class"].text == "KESTROVA") return w;
    return kMissing;
}

const JsonValue& TopLevelOf(const JsonValue& dump, const std::string& title) {
    for (const JsonValue& w : dump["windows"].items)
        if (w["parent"].Int() == 0 && w["text"].text == title && w["visible"].boolean) return w;
    return kMissing;
}

// Ids may repeat between windows, so a match counts only if its chain of parents reaches the
// wanted top-level window. With top-level handle 10, a control whose parent is 30 is found when
// window 30 has parent 10.
const JsonValue& ControlOf(const JsonValue& dump, int id, const std::string& topLevelTitle) {
    const JsonValue& top = topLevelTitle.empty() ? MainWindowOf(dump) : TopLevelOf(dump, topLevelTitle);
    int topHandle = top["handle"].Int();
    for (const JsonValue& w : dump["windows"].items) {
        if (w["id"].Int() != id || w["parent"].Int() == 0) continue;
        // Walk up to the top-level window.
        int parent = w["parent"].Int();
        while (parent != 0 && parent != topHandle) {
            // Stays 0 when no window has the parent's handle, which ends the walk.
            int next = 0;
            for (const JsonValue& p : dump["windows"].items)
                if (p["handle"].Int() == parent) next = p["parent"].Int();
            parent = next;
        }
        if (parent == topHandle) return w;
    }
    return kMissing;
}

const JsonValue& MenuItemOf(const JsonValue& dump, int id) {
    const JsonValue* item = FindMenuItem(MainWindowOf(dump)["menu"], id);
    return item ? *item : kMissing;
}

}  // namespace kestrovatest
