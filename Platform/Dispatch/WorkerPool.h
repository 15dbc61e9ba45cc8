#pragma once

#include <functional>

namespace dispatch::detail {

// Runs tasks on worker threads shared by every queue. A task that blocks never holds up another: a
// new worker starts whenever no idle one is waiting, and idle workers leave after a while.
void submitToPool(std::function<void()> task);

// Runs a work item; an exception escaping it is a programming error, as on the platform.
void runWorkItem(const std::function<void()>& work);

}  // namespace dispatch::detail
