// Start-up: the script and its companions next to the engine, the dialog, the installation.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/engine.h"
#include "engine/search_path.h"
#include "engine/whole_file.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/program.h"
#include "platform/resources.h"
#include "platform/strings.h"
#include "resources/engine/engine_resources.h"

// WinMain sets instance and the directories before anything else, because Text and ReadCompanion
// read them from here.
EngineState engine;

namespace {
bool ReadCompanion(const char* name, std::string* out) {
    return ReadWholeFile(LiteralPath(engine.engineDir + "/" + name), out);
}

std::string WithCrLf(const std::string& text) {
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only a bare LF gains a CR: "a\nb" becomes "a\r\nb", while "a\r\nb" stays as it is.
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) result += '\r';
        result += text[i];
    }
    return result;
}

std::string Text(UINT id) {
    char buffer[256];
    // When no text is loaded the buffer is not read, since nothing has initialised it.
    return LoadString(engine.instance, id, buffer, sizeof buffer) > 0 ? buffer : "";
}

void Report(UINT id, UINT icon, const std::string& first, const std::string& second = std::string(),
            const std::string& note = std::string()) {
    // The caption takes its product from the script, so Report is of use only after the script has
    // been parsed.
    std::string caption = platform::Format(Text(IDS_SETUP_CAPTION).c_str(), engine.script.product.c_str());
    std::string text = platform::Format(Text(id).c_str(), first.c_str(), second.c_str());
    // Headless, the box is one line on standard error; a note goes below it as it reads, so
    // that its line can be copied.
    bool noteBelow = !note.empty() && !platform::CanAskUser();
    if (!note.empty() && !noteBelow) text += "\n\n" + note;
    MessageBox(0, text.c_str(), caption.c_str(), MB_OK | icon);
    if (noteBelow) std::fprintf(stderr, "%s\n", note.c_str());
}

// Said when the programs were installed into target/bin and PATH does not name that folder.
std::string PathNote() {
    const auto program =
        std::find_if(engine.script.files.begin(), engine.script.files.end(), [](const InstallFile& f) {
            // The search for a second '/' starts behind "bin/", so "bin/kestrova" qualifies and
            // "bin/tools/kestrova" does not. PATH names single folders, so a program deeper down
            // would not be found through target/bin.
            return f.program && f.destination.rfind("bin/", 0) == 0 &&
                   f.destination.find('/', 4) == std::string::npos;
        });
    if (program == engine.script.files.end()) return std::string();
    std::string folder = engine.target + "/bin";
    const char* path = std::getenv("PATH");
    // getenv gives null for an unset PATH; it is then treated as an empty one.
    if (OnSearchPath(folder, path ? path : "")) return std::string();
    // Adding 4 skips "bin/", so "bin/kestrova" is shown as "kestrova".
    return platform::Format(Text(IDS_NOT_ON_PATH).c_str(), folder.c_str(), program->destination.c_str() + 4,
                            PathExportLine(folder).c_str());
}

}  // namespace

int WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
    engine.instance = instance;
    char modulePath[4096];
    GetModuleFileName(instance, modulePath, sizeof modulePath);
    engine.engineDir = modulePath;
    // Without a '/' rfind gives npos, and erase would throw for a position beyond the end; the
    // smaller value, the size, makes it erase nothing. "/tmp/x/setup" becomes "/tmp/x".
    engine.engineDir.erase(std::min(engine.engineDir.rfind('/'), engine.engineDir.size()));
    engine.sourceDir = commandLine ? commandLine : "";

    std::string scriptText;
    int badLine = 0;
    if (!ReadCompanion("VELDOR.INF", &scriptText) ||
        !ParseSetupScript(scriptText, &engine.script, &badLine)) {
        // The caption is fixed here because the product's name comes from the script that could
        // not be read.
        MessageBox(0, Text(IDS_MISSING_INFORMATION).c_str(), "Setup", MB_OK | MB_ICONSTOP);
        return ENGINE_FAILED;
    }
    std::string bitmap;
    // Banner and readme are optional: when either file cannot be read, the installation goes on
    // without it.
    if (ReadCompanion("VELDOR.BMP", &bitmap)) {
        DecodeBitmapFile(reinterpret_cast<const std::uint8_t*>(bitmap.data()), bitmap.size(), &engine.banner);
    }
    if (ReadCompanion("VELDOR.TXT", &engine.readme)) engine.readme = WithCrLf(engine.readme);
    engine.target = ExpandHome(engine.script.target, platform::HomeDirectory());

    if (platform::CanAskUser() && !AskForTarget()) {
        // A dialog ended by a signal is told apart from the user's refusal: signal 15 gives 143, a
        // plain refusal ENGINE_CANCELLED.
        return platform::TerminationSignal() ? 128 + platform::TerminationSignal() : ENGINE_CANCELLED;
    }
    // Without a home a "~" target would land under "/".
    if (engine.target.empty() || engine.target[0] == '~') {
        Report(IDS_NOT_INSTALLED, MB_ICONSTOP, engine.target);
        return ENGINE_FAILED;
    }
    std::vector<std::string> installed;
    std::string failed = InstallFiles(engine.script, engine.sourceDir, engine.target, &installed);
    // The signal is tested before the failure, so an interrupted installation returns its status
    // without opening a message box that would wait for an answer.
    if (int signal = platform::TerminationSignal()) return 128 + signal;
    if (!failed.empty()) {
        Report(IDS_NOT_INSTALLED, MB_ICONSTOP, failed);
        return ENGINE_FAILED;
    }
    // What `setup --uninstall` removes.
    if (!RecordInstalledFiles(engine.script.product, engine.target, installed)) {
        Report(IDS_NOT_INSTALLED, MB_ICONSTOP, InstallRecordPath());
        return ENGINE_FAILED;
    }
    Report(IDS_INSTALLED, MB_ICONINFORMATION, engine.script.product, engine.target, PathNote());
    return ENGINE_INSTALLED;
}
