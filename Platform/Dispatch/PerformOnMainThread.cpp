/*
 * Registers the selector on NSObject as a category and forwards it to a function that chooses
 * between a direct send, a blocking sync and an async on the main queue.
 */
#include "Platform/Dispatch/PerformOnMainThread.h"

#include "Platform/Dispatch/Queue.h"
#include "Platform/Dispatch/Thread.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

namespace ns {
namespace {

const objc::CategoryRegistration category{{
    .className = "NSObject",
    .instanceMethods =
        {
            {"performSelectorOnMainThread:withObject:waitUntilDone:",
             [](const objc::Value& self, const std::string& selector, const objc::Value& argument, bool wait) {
               performSelectorOnMainThread(self, selector, argument, wait);
             }},
        },
}};

}  // namespace

void performSelectorOnMainThread(const objc::Value& receiver, const std::string& selector, const objc::Value& argument,
                                 bool waitUntilDone) {
  // Captures by value, because the async branch runs this after the call has returned and its
  // references are gone.
  const auto perform = [receiver, selector, argument] { objc::send<void>(receiver, selector, argument); };
  // A sync to the main queue from the main thread is fatal, as the thread would wait for work that
  // only it can drain, so this case sends directly.
  if (waitUntilDone && Thread::isMainThread()) {
    perform();
  } else if (waitUntilDone) {
    dispatch::Queue::main().sync(perform);
  } else {
    dispatch::Queue::main().async(perform);
  }
}

}  // namespace ns
