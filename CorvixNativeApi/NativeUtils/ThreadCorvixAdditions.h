#pragma once

#include <functional>

// Block-running additions of the main program to threads (NSThread(Corvix)).

// At once on the main thread; else on the main queue, waiting until it has run.
void HV_performBlockOnMainThread(const std::function<void()>& block);
void HV_performBlockOnMainThreadWithoutBlocking(std::function<void()> block);
// On the global queue of the default class.
void HV_performBlockInBackground(std::function<void()> block);
// After the delay (seconds; none for 0, a negative delay or NaN), on the global queue of the default
// class or on the main queue.
void HV_performBlockAfterDelay(std::function<void()> block, double delay);
void HV_performBlockOnMainThreadAfterDelay(std::function<void()> block, double delay);
