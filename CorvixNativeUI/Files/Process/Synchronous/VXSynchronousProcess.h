#pragma once

#include <cstdint>
#include <functional>

#include "CorvixNativeUI/Files/Process/Synchronous/VXSynchronousProcessConfiguration.h"
#include "CorvixNativeUI/Files/Process/Synchronous/VXSynchronousProcessResult.h"

// Runs one program to completion on the calling thread: both captured streams are drained while
// the child runs, so it never waits on a full pipe, and the call returns once the child has ended.
// Every failure is reported inside the result. Runs share nothing and may happen concurrently.
class VXSynchronousProcess final : public objc::Object {
 public:
  using DidStart = std::function<void(std::int32_t processIdentifier)>;

  VXSynchronousProcess() = default;
  explicit VXSynchronousProcess(objc::Ref<VXSynchronousProcessConfiguration> configuration)
      : configuration_(std::move(configuration)) {}
  OBJC_OBJECT

  // Calls `didStart` with the child's identifier once it runs, before any waiting; a time-out
  // counts from its return. At the deadline the child is asked to terminate, and killed when it
  // is still there a moment later.
  static objc::Ref<VXSynchronousProcessResult> startedProcess(
      const objc::Ref<VXSynchronousProcessConfiguration>& configuration, const DidStart& didStart = nullptr);

 private:
  objc::Ref<VXSynchronousProcessResult> run(const DidStart& didStart) const;

  objc::Ref<VXSynchronousProcessConfiguration> configuration_;
};
