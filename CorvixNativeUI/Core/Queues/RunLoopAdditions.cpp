/*
 * Wakes a run loop by sending a message to a port added for the purpose. vx_tickle picks the
 * thread and reaches vx_tickleNow through its selector; that in turn schedules vx_removePort.
 */
#include "CorvixNativeUI/Core/Queues/RunLoopAdditions.h"

#include <chrono>
#include <memory>

#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

namespace {

const objc::CategoryRegistration category{{
    .className = "NSRunLoop",
    .instanceMethods =
        {
            {"vx_tickleOnMainThread:", [](ns::RunLoop& loop, bool onMainThread) { vx_tickle(loop, onMainThread); }},
            {"_vx_tickle", [](ns::RunLoop& loop) { vx_tickleNow(loop); }},
            {"_vx_removePort:", [](ns::RunLoop& loop, const ns::PortRef& port) { vx_removePort(loop, port); }},
        },
}};

}  // namespace

void vx_tickle(ns::RunLoop& runLoop, bool onMainThread) {
  const objc::Value loop(runLoop.self());
  if (!onMainThread) {
    objc::send(loop, "_vx_tickle");
    return;
  }
  ns::RunLoop::main().performAndWait([loop] { objc::send(loop, "_vx_tickle"); });
}

void vx_tickleNow(ns::RunLoop& runLoop) {
  const auto port = ns::Port::make();
  runLoop.addPort(port, ns::RunLoop::defaultMode);
  port->send(std::chrono::seconds(1));
  const objc::Value loop(runLoop.self());
  // Removing the port here would take it away before the loop could receive the message. The block
  // captures the port and the loop by value, because it runs after this function has returned.
  ns::RunLoop::current().performAfter(0.0, [loop, port] { objc::send(loop, "_vx_removePort:", port); });
}

void vx_removePort(ns::RunLoop& runLoop, const ns::PortRef& port) { runLoop.removePort(port, ns::RunLoop::defaultMode); }
