// The Setup dialog.
#pragma once

// Placeholder until the Setup dialog is built: the Options › Setup command.
void OpenSetupDialog();
