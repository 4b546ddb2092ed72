// setup --uninstall: removes exactly the files the engine recorded, then the folders that are
// empty for it, then the record. The user's settings (kestrova.ini) were never installed and stay.
#include <algorithm>

#include "engine/install_record.h"
#include "launcher/briska.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/program.h"
#include "platform/resources.h"
#include "platform/strings.h"
#include "resources/briska/briska_resources.h"

namespace {
void say(UINT id, UINT icon, const std::string& product) {
    std::string caption = platform::Format(loadText(IDS_UNINSTALLER).c_str(), product.c_str());
    MessageBox(0, loadText(id).c_str(), caption.c_str(), MB_OK | icon);
}
}  // namespace

int uninstall() {
    InstallRecord record;
    if (!ReadInstallRecord(&record)) {
        showError(IDS_MISSING_INFORMATION);
        return EXIT_FAILED;
    }
    std::string product = record.product.empty() ? "Kestrova" : record.product;
    std::string caption = platform::Format(loadText(IDS_UNINSTALLER).c_str(), product.c_str());
    std::string question = platform::Format(loadText(IDS_CONFIRM_UNINSTALL).c_str(), product.c_str());
    if (MessageBox(0, question.c_str(), caption.c_str(), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return platform::TerminationSignal() ? 128 + platform::TerminationSignal() : EXIT_CANCELLED;

    HWND progress = CreateDialog(briska.instance, MAKEINTRESOURCE(IDD_PROGRESS), 0, progressDlgProc);
    if (progress) {
        SetDlgItemText(progress, IDC_PROGRESS_TEXT, loadText(IDS_DELETING_FILES).c_str());
        UpdateWindow(progress);
    }
    bool whole = true;
    std::vector<std::string> folders;
    for (const std::string& file : record.files) {
        std::string path = record.target + "/" + file;
        // Removed without a look first: a look would follow a link the user put there, and miss
        // one that points nowhere. A file that is gone already is no failure.
        if (!FileRemove(LiteralPath(path).c_str()) && FileLastError() != FILE_ERROR_NOT_FOUND &&
            FileLastError() != FILE_ERROR_PATH_NOT_FOUND)
            whole = false;
        for (std::string::size_type slash = file.rfind('/'); slash != std::string::npos && slash > 0;
             slash = file.rfind('/', slash - 1)) {
            folders.push_back(record.target + "/" + file.substr(0, slash));
        }
    }
    if (progress) {
        SetDlgItemText(progress, IDC_PROGRESS_TEXT, loadText(IDS_REMOVING_DIRECTORIES).c_str());
        UpdateWindow(progress);
    }
    if (whole) ForgetInstalledFiles(record);
    // Deepest first; a folder that holds anything else (the user's, another program's) stays.
    std::sort(folders.begin(), folders.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
    for (const std::string& folder : folders) RemoveDirectory(LiteralPath(folder).c_str());
    if (progress) DestroyWindow(progress);
    say(whole ? IDS_UNINSTALL_COMPLETE : IDS_UNINSTALL_INCOMPLETE, whole ? MB_ICONINFORMATION : MB_ICONSTOP,
        product);
    return whole ? EXIT_INSTALLED : EXIT_FAILED;
}
