/*
 * Registers the class method through which the runtime reaches vx_syncOnMain.
 */
#include "CorvixNativeUI/Core/Queues/ThreadAdditions.h"

#include "CorvixNativeUI/Core/Queues/DispatchQueueAdditions.h"
#include "Platform/ObjC/Registration.h"

namespace {

const objc::CategoryRegistration category{{
    .className = "NSThread",
    .classMethods =
        {
            {"vx_executeSynchronouslyOnMainThread:",
             [](const std::function<void()>& work) {
               // An empty function is skipped, since calling one throws std::bad_function_call.
               if (work) vx_executeSynchronouslyOnMainThread(work);
             }},
        },
}};

}  // namespace

void vx_executeSynchronouslyOnMainThread(const std::function<void()>& work) { vx_syncOnMain(work); }
