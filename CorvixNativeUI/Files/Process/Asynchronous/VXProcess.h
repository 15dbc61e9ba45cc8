#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include "CorvixNativeUI/Files/Process/Asynchronous/VXProcessConfiguration.h"
#include "CorvixNativeUI/Files/Process/Asynchronous/VXProcessDelegate.h"
#include "Platform/ObjC/Error.h"

namespace ns {
class Task;
}

// One live child process. Its standard output and standard error reach the delegate as they
// arrive, each stream's bytes in order, all of them before processDidExit:. One watcher thread per
// child reads both streams and waits for the end; it holds the object only weakly, so once the
// object is released no delegate method is called, and releasing it asks a running child to
// terminate (the child is still reaped). The delegate is held weakly; a managed delegate is held
// through its one adapter, so the reference lasts as long as the managed object.
class VXProcess final : public objc::Object {
 public:
  VXProcess() = default;
  explicit VXProcess(objc::Ref<VXProcessConfiguration> configuration) : configuration_(std::move(configuration)) {}
  static objc::Ref<VXProcess> make(objc::Ref<VXProcessConfiguration> configuration) {
    return std::make_shared<VXProcess>(std::move(configuration));
  }
  ~VXProcess() override;
  OBJC_OBJECT

  // The runtime's initWithConfiguration: on an allocated instance.
  void initWithConfiguration(objc::Ref<VXProcessConfiguration> configuration);

  const objc::Ref<VXProcessConfiguration>& configuration() const { return configuration_; }
  objc::Ref<VXProcessDelegate> delegate() const;
  void setDelegate(const objc::Ref<VXProcessDelegate>& delegate);

  // Launches the child. Refused once a child has been launched (the object holds one child for
  // its life); a failed launch may be retried.
  ns::Result<void> start();
  // Asks a running child to terminate; its end comes through processDidExit:.
  ns::Result<void> stop();
  bool isRunning() const;
  ns::Result<std::int32_t> exitCode() const;
  ns::Result<std::int32_t> processIdentifier() const;

  static const ns::ErrorRef& processNotStartedError();
  static const ns::ErrorRef& processNotRunningError();
  static const ns::ErrorRef& processNotExitedError();
  static const ns::ErrorRef& processAlreadyStartedError();

 private:
  enum class State { notStarted, launchFailed, launched };
  // The watcher's work: every piece of output, then the end, to the delegate while the object lives.
  static void watch(objc::Weak<objc::Object> process, std::shared_ptr<ns::Task> task);

  objc::Ref<VXProcessConfiguration> configuration_;
  mutable std::mutex mutex_;
  objc::Weak<VXProcessDelegate> delegate_;
  State state_ = State::notStarted;
  std::shared_ptr<ns::Task> task_;
};
