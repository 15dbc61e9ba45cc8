/*
 * Opens a new connection to the service for each run and sends it the script through a remote
 * proxy. The reply, a connection error and a missing proxy all go through one deliver closure,
 * which lets the first through and drops the rest. The closures share a holder that keeps the
 * connection until the outcome is out, so the runner itself stores nothing about a run.
 */
#include "CorvixNativeUI/Networking/JavaScriptRunner/VXWebViewOutOfProcessJavaScriptRunner.h"

#include <atomic>
#include <mutex>

#include "CorvixNativeUI/Core/Extensions/NSErrorAdditions.h"
#include "Platform/IPC/XPCConnection.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

namespace {

using R = VXWebViewOutOfProcessJavaScriptRunner;

// The run's connection until its one outcome has been delivered.
struct Holder {
  std::mutex mutex;
  objc::Ref<ns::XPCConnection> connection;
  std::atomic<bool> delivered{false};

  void end() {
    // The reference is moved out under the lock but invalidated after it, so a callback from
    // invalidate() can't block on the mutex. A second call finds null and does nothing.
    objc::Ref<ns::XPCConnection> ending;
    {
      std::lock_guard lock(mutex);
      ending = std::move(connection);
    }
    if (ending) ending->invalidate();
  }
};

}  // namespace

VX_CLASS(VXWebViewOutOfProcessJavaScriptRunner,
         .protocols = {"VXJavaScriptRunner"},
         .instanceMethods =
             {
                 {"runScript:completionQueue:completion:", &R::run},
                 {"synchronousRunScript:timeout:error:", &R::synchronousRun},
             },
         .classMethods = {{"isSupported", &R::isSupported}});

void VXWebViewOutOfProcessJavaScriptRunner::run(const std::string& script, const dispatch::QueueRef& completionQueue,
                                                Completion completion) {
  auto holder = std::make_shared<Holder>();
  const auto deliver = [holder, completionQueue, completion](std::optional<std::string> result, ns::ErrorRef error) {
    // exchange returns the old value, so even if a reply and an error arrive on two threads at
    // once, just one gets past this line.
    if (holder->delivered.exchange(true)) return;
    if (completion) {
      if (completionQueue)
        completionQueue->async([completion, result, error] { completion(result, error); });
      else
        completion(std::move(result), std::move(error));
    }
    holder->end();
  };
  auto connection = ns::XPCConnection::make(serviceName);
  connection->setRemoteObjectInterface(ns::XPCInterface::interfaceWithProtocol("VXJavaScriptRunner"));
  // Stored before the connection is resumed, so that even the earliest error finds it here to
  // invalidate.
  holder->connection = connection;
  connection->resume();
  const auto proxy = connection->remoteObjectProxyWithErrorHandler([deliver](ns::ErrorRef error) { deliver(std::nullopt, std::move(error)); });
  if (!objc::conformsToProtocol(proxy, "VXJavaScriptRunner"))
    return deliver(std::nullopt, vx_errorWithDescription("Failed to get remote object proxy.", vx_frameworkErrorDomain(), 0));
  Completion reply = [deliver](std::optional<std::string> result, ns::ErrorRef error) { deliver(std::move(result), std::move(error)); };
  // The caller's queue exists only in this process, so an empty one is sent and deliver does the
  // queueing here.
  objc::send(proxy, "runScript:completionQueue:completion:", script, dispatch::QueueRef(), std::move(reply));
}
