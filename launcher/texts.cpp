// Texts of the string table and the error box.
#include "launcher/briska.h"
#include "platform/dialog.h"
#include "platform/resources.h"
#include "platform/strings.h"
#include "resources/briska/briska_resources.h"

// An id that cannot be loaded gives an empty string; a text beyond 127 characters is cut to fit.
std::string loadText(UINT id) {
    char buffer[128];
    if (LoadString(briska.instance, id, buffer, sizeof buffer) <= 0) return std::string();
    return buffer;
}

void showError(UINT id, const std::string& argument) {
    char caption[256];
    char text[256];
    // Either string failing to load ends the call with no box; otherwise `argument` is formatted
    // into the text.
    if (LoadString(briska.instance, IDS_ERROR_CAPTION, caption, sizeof caption) == 0) return;
    if (LoadString(briska.instance, id, text, sizeof text) == 0) return;
    MessageBox(0, platform::Format(text, argument.c_str()).c_str(), caption, MB_OK | MB_ICONSTOP);
}
