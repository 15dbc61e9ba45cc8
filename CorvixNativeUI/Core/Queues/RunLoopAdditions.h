#pragma once

#include "Platform/Dispatch/Port.h"
#include "Platform/Dispatch/RunLoop.h"

// Wakes a run loop that waits in the default mode, so a loop that runs it until a flag is set sees
// the flag at once. On the main thread (waiting until it is done there) or on the calling thread.
void vx_tickle(ns::RunLoop& runLoop, bool onMainThread);
// The wake-up itself: adds a port to the loop, sends it a message, and removes the port again at
// the next pass of the calling thread's loop in the default mode.
void vx_tickleNow(ns::RunLoop& runLoop);
void vx_removePort(ns::RunLoop& runLoop, const ns::PortRef& port);
