// The headless backend: screens in memory, no input but what the test driver feeds in.
#pragma once

namespace platform::backend::headless {

// MessageBeep calls heard so far.
int BeepCount();

}  // namespace platform::backend::headless
