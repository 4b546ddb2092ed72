#pragma once

#include "platform/resources.h"

// Briska's icon: a closed carton with a floppy disk on its side, 32 × 32.
IconImage SetupBoxIcon();
