// The About box and the help commands.
#pragma once

// Placeholder until the About box is built: the Help › About command.
void OpenAboutBox();
// Help › Index and Help › Commands.
void ShowHelpIndex();
// Help › Using help and F1.
void ShowHelpOnHelp();
