// The long-output and watch boxes of "DLGFINGER", which both the Finger dialog and the address
// book run.
#pragma once

#include "platform/types.h"

// The watch's frequencies in ID_FREQUENCY, 3 minutes chosen.
void FillFrequencies(HWND dialog);

// Long output and the watch exclude each other: checking one greys the other.
BOOL ToggleFingerMode(HWND dialog, WORD bit, int box, int partner);

// With the watch checked, its timer at the frequency chosen in ID_FREQUENCY.
void StartWatchIfChosen(HWND dialog);
