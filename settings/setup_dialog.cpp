#include "settings/setup_dialog.h"

void OpenSetupDialog() {}
