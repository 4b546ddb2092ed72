// The one kept opaque text (see platform/internal/deferred_text.h). Internal to platform/gdi.
#pragma once

#include <cairo.h>

#include <functional>

#include "platform/internal/deferred_text.h"
#include "platform/internal/graphics_holders.h"
#include "platform/types.h"

namespace platform::gdi {

// Keeps `draw` for later on `cr` (a context clipped as the DC was). `box` is
// the opaque box in user space: everything `draw` will change lies inside it. A kept text that
// the new box hides whole, on the same surface and under the same clip, is dropped undrawn;
// any other is drawn first.
void DeferText(holders::Context cr, const RECT& box, std::function<void(cairo_t*)> draw);

}  // namespace platform::gdi
