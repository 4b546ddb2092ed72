#include "settings/save_and_print.h"

#include <string>

#include "platform/files.h"
#include "platform/window.h"
#include "shell/app_state.h"
#include "shell/output_pane.h"

int SavePaneToFile(LPCSTR path) {
    WORD length = PaneTextLength();
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    int copied = GetWindowText(app.hPane, text.data(), length + 1);
    HFILE file = _lcreat(path, FA_NORMAL);
    if (file == HFILE_ERROR) return 0;
    UINT written = copied > 0 ? _lwrite(file, text.data(), static_cast<UINT>(copied)) : 0;
    _lclose(file);
    return written == static_cast<UINT>(copied > 0 ? copied : 0) ? 1 : 0;
}

int SaveAs(HWND) {
    return 0;
}

int PrintPane(HINSTANCE, HWND, HWND) {
    return 0;
}
