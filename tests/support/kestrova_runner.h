// Runs the real kestrova program under the headless backend and the test driver, in a private
// settings directory, and reads back what it left: the driver's dumps, its message-box lines,
// the settings file.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/closed_port.h"
#include "tests/support/json_value.h"
#include "tests/support/scripted_server.h"
#include "tests/support/temp_directory.h"

namespace kestrovatest {

enum class Service { Finger, Whois };

struct RunResult {
    int exitCode = -1;   // -1 when the program had to be killed
    std::string errors;  // everything it wrote on standard error
    std::string output;  // everything it wrote on standard output
    // The message boxes it showed, one "CAPTION: TEXT" line each.
    std::vector<std::string> MessageBoxes() const;
};

class Kestrova {
public:
    Kestrova();
    // The set-up of a query test: `service` answered by `server` on loopback, the other service at
    // a port where nothing listens.
    explicit Kestrova(const testsupport::ScriptedServer& server, Service service = Service::Finger);

    const testsupport::TempDirectory& dir() const { return dir_; }
    // Points "finger" and "whois" at loopback ports.
    void UseServices(std::uint16_t fingerPort, std::uint16_t whoisPort);
    void WriteSettings(const std::string& ini);
    std::string Settings() const;
    // A settings value as the file holds it, "" when absent.
    std::string SettingValue(const std::string& section, const std::string& key) const;
    void SetEnvironment(const std::string& name, const std::string& value);
    // The program sees this text as /etc/hosts (its own mount namespace; the machine's file is
    // never touched).
    void UseHostsFile(const std::string& hosts);
    // Standard output becomes a pipe (instead of a file) whose bytes the run's result keeps.
    void OutputToPipe() { outputToPipe_ = true; }
    // Runs the program as the unprivileged user nobody (through setpriv), for cases that depend
    // on file modes, which root ignores. The test directory is handed to nobody; files the test
    // makes in it afterwards must be handed over too (Chown).
    void RunAsNobody();
    static void Chown(const std::string& path);

    // Runs the program with the arguments and the driver script, until it ends.
    RunResult Run(const std::vector<std::string>& arguments, const std::string& script,
                  int timeoutSeconds = 60);
    // Runs it as Run does, releasing `server` once (ConnectionScript::WaitForRelease) as each of
    // the dumps `releaseAfter` names is written in turn: the script looks at the program while
    // the answer is held, however loaded the machine.
    RunResult RunReleasing(const std::vector<std::string>& arguments, const std::string& script,
                           testsupport::ScriptedServer& server, const std::vector<std::string>& releaseAfter,
                           int timeoutSeconds = 60);
    // Starts it without waiting (for signals); Finish waits for its end.
    pid_t Start(const std::vector<std::string>& arguments, const std::string& script);
    RunResult Finish(pid_t pid, int timeoutSeconds = 60);

    // The dump the script wrote with "dump NAME" (relative to the directory the program runs in).
    std::string DumpPath(const std::string& name) const { return dir_.File(name); }
    JsonValue Dump(const std::string& name) const;
    // Waits, for at most `timeoutSeconds`, until a started program's "dump NAME" is written whole
    // and closed.
    bool WaitForDump(const std::string& name, int timeoutSeconds = 30) const;

private:
    testsupport::TempDirectory dir_;
    std::string services_;
    std::vector<std::pair<std::string, std::string>> environment_;
    std::string errorsPath_;
    std::string outputPath_;
    std::string hostsPath_;
    bool outputToPipe_ = false;
    int outputFd_ = -1;
    bool asNobody_ = false;
    std::optional<testsupport::ClosedPort> otherService_;
};

// Windows of a dump.
const JsonValue& MainWindowOf(const JsonValue& dump);
const JsonValue& ControlOf(const JsonValue& dump, int id, const std::string& topLevelTitle = "");
const JsonValue& TopLevelOf(const JsonValue& dump, const std::string& title);
// A menu item of the main window by command id.
const JsonValue& MenuItemOf(const JsonValue& dump, int id);

}  // namespace kestrovatest
