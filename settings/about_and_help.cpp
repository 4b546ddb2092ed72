#include "settings/about_and_help.h"

#include "platform/help.h"
#include "shell/app_state.h"

void OpenAboutBox() {}

void ShowHelpIndex() {
    WinHelp(app.hMainWindow, "kestrova.hlp", HELP_INDEX, 0);
}

void ShowHelpOnHelp() {
    WinHelp(app.hMainWindow, "winhelp.hlp", HELP_HELPONHELP, 0);
}
