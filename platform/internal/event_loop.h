// The one wait of every message loop (main loop, modal loops, blocking socket calls, print
// abort procedures): backend input, due timers, watched descriptors and the idle hook.
#pragma once

#include <poll.h>

#include <cstdint>
#include <functional>

namespace platform::loop {

using WatchId = int;

// The one client of the waits' idle moments (the test driver), called by every wait when no
// message is pending. Returns 0 when it did something (the wait returns at once), a positive
// number of ms after which to call it again, or -1 when there is nothing to do. Whoever registers
// it answers dialogs in the user's place (see CanAskUser).
using IdleHook = int (*)();
void RegisterIdleHook(IdleHook hook);
bool HasIdleHook();

// A descriptor that every wait also polls; onReady runs on the program's thread from inside a
// wait (it typically posts a message). events 0 pauses the watch. A watch that awaits no answer
// (a listener that may never fire) keeps no virtual time waiting.
WatchId AddFdWatch(int fd, short events, std::function<void(short revents)> onReady,
                   bool awaitsAnswer = true);
void SetFdWatchEvents(WatchId id, short events);
void RemoveFdWatch(WatchId id);

// Waits until a message may be available (backend input, a due timer, a watch that fired, a
// driver step that ran) or one of `extra` is ready, or timeoutMs passed (-1: no limit). Never
// spins: an idle program blocks in one poll().
void WaitForWork(pollfd* extra, int extraCount, int timeoutMs);

// SIGINT, SIGTERM and SIGHUP ask the program to end (RequestEnd) from the next wait; SIGPIPE
// no longer ends it.
void CatchTerminationSignals();

// The program is asked to end: from the next wait every top-level window gets WM_CLOSE, and so
// does every one made after it (a message box shown on the way out ends as cancelled); what
// still stands a second later is destroyed. A blocking socket call fails as cancelled.
void RequestEnd();
bool EndRequested();
// The display connection broke: said once on standard error, then RequestEnd. The program's
// exit status is not zero.
void EndForLostDisplay();
bool DisplayLost();
// Called by every wait: sends what RequestEnd promised. The milliseconds the wait may last: 0
// when it posted a WM_CLOSE, else until a window still there must be destroyed, -1 for no limit.
int ServeEnd();

// Milliseconds on the clock timers run on: real (monotonic) normally, virtual under the driver.
std::int64_t NowMs();
bool IsVirtualClock();
void UseVirtualClock();
// Timers due by then fire in turn, each with the clock at its own time. The clock moves on to the
// next of them only when the program waits with nothing else to do: while a watched descriptor is
// armed (network under way) it first gets a short real-time grace to answer.
void AdvanceVirtualClock(std::int64_t ms);

// While one lives the virtual clock stands still, as a blocking call (which waits on the world,
// in real time) would see it: no tick of a long timer arrives in the middle of a connect.
class VirtualClockHold {
public:
    VirtualClockHold();
    ~VirtualClockHold();
    VirtualClockHold(const VirtualClockHold&) = delete;
    VirtualClockHold& operator=(const VirtualClockHold&) = delete;
};

}  // namespace platform::loop
