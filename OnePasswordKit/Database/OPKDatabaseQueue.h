#pragma once

#include <functional>

#include "Platform/ObjC/Value.h"
#include "Platform/ObjC/vx_bridge.h"

// Runs the work on the operation queue of a 1Password database object ("dbOperationQueue" when it
// answers it, else "queue") and waits until it has run: at once when the caller already runs on that
// queue, and on the caller's thread when the object offers no queue. What the work raises is raised
// again on the caller's thread.
void performOnDatabaseQueue(const objc::Value& database, const std::function<void()>& work);

// The same for the managed program. The caller keeps owning both handles; the answer is NULL when
// the block ran without raising, else the exception it raised (VX_EXCEPTION, owned by the caller).
extern "C" vx_value* performOnDatabaseQueue(vx_value* database, vx_value* block);
