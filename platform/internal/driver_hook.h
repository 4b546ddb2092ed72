// What the event loop needs of the test driver.
#pragma once

namespace platform::driver {

// True once a driver script or a C++ test driver is attached.
bool Active();
// Called by every wait when no message is pending: runs the script's next step. Returns 0 when a
// step ran (the wait returns at once), a positive number of ms after which to call again (a wait
// command still pending), or -1 when there is nothing to do.
int Step();

}  // namespace platform::driver
