// The Finger query: the split of "[user@]host" and the start of the query.
#pragma once

#include "platform/types.h"

// Fills queryUser and queryHost; the text is cut at its last "@" (changed in place).
void SplitFingerAddress(LPSTR text);
// Starts a Finger query of queryUser at queryHost; 0 when under way, -1 when it failed (the
// reason is on the status line). The caller has set busy and queryKind.
int StartFinger();
