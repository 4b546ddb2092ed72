// Kestrova's resources: menu "MNUQUARN", accelerators "KESTROVA", dialogs, icon "KESTROVA".
#pragma once

#include "platform/resources.h"

extern const ResourceModule kKestrovaResources;

// The program's icon, 32 × 32: a hand pointing at a small computer.
const IconImage& KestrovaIcon();
