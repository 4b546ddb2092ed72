// Unattended runs of the common dialogs.
#pragma once

namespace platform::commdlg {

// True in the headless backend without the test driver: nobody can answer a dialog there, so
// the common dialogs return as if cancelled, after saying so on stderr (this line names the
// dialog). Scripts and CI runs of the programs rely on this to never hang.
bool AnswerAsCancelled(const char* caption);

}  // namespace platform::commdlg
