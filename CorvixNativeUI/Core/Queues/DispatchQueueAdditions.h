#pragma once

#include <functional>

// Runs the work on the main thread and returns once it has: directly when called there, else
// through the main queue, after the work the main queue already holds.
void vx_syncOnMain(const std::function<void()>& work);
