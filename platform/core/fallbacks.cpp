// Placeholders for what other areas of the platform deliver, so that the window manager links and
// runs before they land. Each is weak: the real definition replaces it, and each goes from this
// file as soon as its area is in the build.
#include "platform/controls.h"

#define PLATFORM_FALLBACK __attribute__((weak))

// Controls (platform/controls): no predefined classes yet.
namespace platform {
PLATFORM_FALLBACK void RegisterControlClasses() {}
}  // namespace platform
